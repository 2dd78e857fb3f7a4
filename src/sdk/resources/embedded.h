// The table of compressed resources that the build generates from resources/.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sdk::resources {

// A text of a catalog: where its id lies in the catalog's blob of ids, and where its
// translation (the JSON string literal, quotes included; length 0 when it has none) lies in
// the uncompressed catalog.
struct IndexEntry {
  std::uint32_t idOffset;
  std::uint32_t idLength;
  std::uint32_t textOffset;
  std::uint32_t textLength;
};

struct EmbeddedAsset {
  const char* name;
  const unsigned char* data;
  std::size_t size;
  // Every resource is a message catalog: its ids, one after the other, and its texts sorted
  // by id.
  const unsigned char* ids;
  std::size_t idsSize;
  const IndexEntry* index;
  std::size_t indexSize;
};

extern const EmbeddedAsset kAssets[];
extern const std::size_t kAssetCount;

}  // namespace sdk::resources
