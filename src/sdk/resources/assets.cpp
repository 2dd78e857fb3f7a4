#include "sdk/resources/assets.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace sdk::resources {
namespace {

Expected<std::string> Gunzip(const unsigned char* data, std::size_t size) {
  z_stream zs{};
  if (inflateInit2(&zs, 15 + 16) != Z_OK) return Error{"cannot initialise decompression"};
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = static_cast<uInt>(size);
  std::string out;
  char buf[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    out.append(buf, sizeof buf - zs.avail_out);
  }
  std::string msg = zs.msg ? zs.msg : "unexpected end of data";
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) return Error{msg};
  return out;
}

}  // namespace

Expected<IndexedAsset> IndexedCatalog(std::string name) {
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
