// Message catalogs: id -> template text, with {{.Name}} placeholders filled at lookup.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/error.h"
#include "sdk/i18n/catalog_index.h"

namespace sdk::i18n {

// Named template parameters; values are already in their display form.
using Params = std::map<std::string, std::string, std::less<>>;

// Fills every {{.Name}} of `tmpl` from `params`; a name without a value renders empty.
std::string Render(std::string_view tmpl, const Params& params);

// A catalog file kept as text with an index of its texts: a lookup decodes only the text it
// needs, since a command shows a handful of the hundreds of texts.
class Catalog {
 public:
  // A catalog file is a JSON array of {"id": ..., "translation": ...} objects.
  static Expected<Catalog> Parse(std::string_view json);
  // Loads the embedded resource `resource` with the index the build made of it.
  static Expected<Catalog> Load(const std::string& resource);

  // The rendered text, or the id itself when the catalog lacks it or it renders empty.
  std::string Translate(std::string_view id, const Params& params = {}) const;

 private:
  std::string text_;
  CatalogIndex index_;
};

// The ten catalog names, in their canonical order.
inline constexpr std::string_view kCatalogNames[] = {
    "de_DE", "en_US", "es_ES", "fr_FR", "it_IT", "ja_JP", "ko_KR", "pt_BR", "zh_Hans", "zh_Hant"};

}  // namespace sdk::i18n
