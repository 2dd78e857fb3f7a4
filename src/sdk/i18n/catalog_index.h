// Where each text of a catalog file lies, so that a lookup decodes one text instead of the
// whole file. The build indexes the embedded catalogs once; tests index their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sdk/error.h"
#include "sdk/resources/embedded.h"

namespace sdk::i18n {

using CatalogEntry = resources::IndexEntry;

struct CatalogIndex {
  std::string ids;  // every id, decoded, one after the other
  std::vector<CatalogEntry> entries;
};

// The index of a catalog file (a JSON array of {"id": ..., "translation": ...} objects), its
// entries sorted by id; of entries with the same id the last one counts.
Expected<CatalogIndex> IndexCatalog(std::string_view json);

// The text of a JSON string literal such as "\"a\\nb\"".
std::string DecodeJSONString(std::string_view literal);

}  // namespace sdk::i18n
