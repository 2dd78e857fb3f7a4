#include "sdk/i18n/i18n.h"

#include <algorithm>
#include <optional>

#include "sdk/text/text.h"

namespace sdk::i18n {
namespace {

std::string Resource(std::string_view name) {
  return "i18n/resources/" + std::string(name) + ".all.json";
}

std::optional<Catalog>& Current() {
  static std::optional<Catalog> catalog;
  return catalog;
}

// Catalog names and locales compared as lower-case tags with "-" between the parts.
std::string Tag(std::string_view name) {
  std::string tag = text::Lower(name);
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

}  // namespace

std::string T(std::string_view id, const Params& params) {
  auto& catalog = Current();
  if (!catalog) {
    auto loaded = Catalog::Load(Resource("en_US"));
    if (loaded) catalog = std::move(*loaded);
  }
  return catalog ? catalog->Translate(id, params) : Render(id, params);
}

std::string SdkCatalogFor(std::string_view hostLocale) {
  if (hostLocale.empty() || hostLocale == "en_US") return "en_US";
  std::string tag = Tag(hostLocale);
  if (tag == "zh-cn" || tag == "zh-sg") tag = "zh-hans";
  if (tag == "zh-hk" || tag == "zh-tw") tag = "zh-hant";
  // From the most specific form to the least: pt-pt, then pt.
  while (!tag.empty()) {
    for (std::string_view name : kCatalogNames) {
      if (Tag(name).rfind(tag, 0) == 0) return std::string(name);
    }
    auto dash = tag.rfind('-');
    tag = dash == std::string::npos ? "" : tag.substr(0, dash);
  }
  return "en_US";
}

Status UseHostLocale(std::string_view hostLocale) {
  std::string resource = Resource(SdkCatalogFor(hostLocale));
  // The build checked that every catalog parses: only the resource itself can fail here.
  auto loaded = Catalog::Load(resource);
  if (!loaded) return Error{"Could not load asset '" + resource + "': " + loaded.error().message};
  Current() = std::move(*loaded);
  return std::nullopt;
}

}  // namespace sdk::i18n
