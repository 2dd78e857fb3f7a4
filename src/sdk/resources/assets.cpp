/*
 * Looks a resource up by name in the build-generated kAssets table and gunzips the match into a
 * string. IndexedCatalog also returns views of the asset's id blob and index, which point into the
 * table's static data, while Asset keeps only the text. The search is linear and compares whole
 * names.
 */
#include "sdk/resources/assets.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace sdk::resources {
namespace {

Expected<std::string> Gunzip(const unsigned char* data, std::size_t size) {
  if (size < 4) return Error{"unexpected end of data"};
  // A gzip member ends with the size of what it holds, so the text is written once, in place.
  std::size_t length = data[size - 4] | data[size - 3] << 8 | data[size - 2] << 16 |
                       static_cast<std::size_t>(data[size - 1]) << 24;
  z_stream zs{};
  // Window bits 15 + 16 ask zlib for a 32 KB window and a gzip header and trailer, not a raw zlib
  // stream.
  if (inflateInit2(&zs, 15 + 16) != Z_OK) return Error{"cannot initialise decompression"};
  std::string out(length, '\0');
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = static_cast<uInt>(size);
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  // Z_FINISH with an output buffer of exactly the trailer's size means the stream must end in this
  // one call, so any other return code is reported as a failure.
  int rc = inflate(&zs, Z_FINISH);
  std::string msg = zs.msg ? zs.msg : "unexpected end of data";
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) return Error{msg};
  return out;
}

}  // namespace

Expected<IndexedAsset> IndexedCatalog(std::string name) {
  // Backslashes become slashes, so "a\b.json" matches an entry stored as "a/b.json".
  std::replace(name.begin(), name.end(), '\\', '/');
  for (std::size_t i = 0; i < kAssetCount; ++i) {
    const EmbeddedAsset& asset = kAssets[i];
    if (name == asset.name) {
      auto text = Gunzip(asset.data, asset.size);
      if (!text) return Error{"Read \"" + name + "\": " + text.error().message};
      return IndexedAsset{std::move(*text),
                          {reinterpret_cast<const char*>(asset.ids), asset.idsSize},
                          {asset.index, asset.indexSize}};
    }
  }
  return Error{"Asset " + name + " not found"};
}

Expected<std::string> Asset(std::string name) {
  auto asset = IndexedCatalog(std::move(name));
  if (!asset) return asset.error();
  return std::move(asset->text);
}

}  // namespace sdk::resources
