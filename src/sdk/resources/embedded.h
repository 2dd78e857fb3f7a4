// The table of compressed resources that the build generates from resources/.
#pragma once

#include <cstddef>

namespace sdk::resources {

struct EmbeddedAsset {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

extern const EmbeddedAsset kAssets[];
extern const std::size_t kAssetCount;

}  // namespace sdk::resources
