// Message catalogs (their index and the JSON strings in them) and the templates they hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sdk/i18n/catalog.h"
#include "sdk/i18n/catalog_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)sdk::i18n::IndexCatalog(text);
  (void)sdk::i18n::DecodeJSONString(text);
  (void)sdk::i18n::Render(text, {{"Name", "n"}, {"Error", "e"}, {"CLI", "tarnix"}});
  return 0;
}
