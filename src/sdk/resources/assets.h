// Access to the resources compiled into the executable (message catalogs).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sdk/error.h"
#include "sdk/resources/embedded.h"

namespace sdk::resources {

// The uncompressed content of the resource stored under `name` ("\" counts as "/").
Expected<std::string> Asset(std::string name);

struct IndexedAsset {
  std::string text;
  std::string_view ids;
  std::span<const IndexEntry> index;
};

// As Asset, with the index of the catalog's texts that the build made.
Expected<IndexedAsset> IndexedCatalog(std::string name);

}  // namespace sdk::resources
