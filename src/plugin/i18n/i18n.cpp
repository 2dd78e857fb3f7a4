#include "plugin/i18n/i18n.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "sdk/configuration/config_helpers.h"
#include "sdk/text/text.h"

namespace orvel {
namespace {

std::optional<sdk::i18n::Catalog>& Current() {
  static std::optional<sdk::i18n::Catalog> catalog;
  return catalog;
}

}  // namespace

std::string T(std::string_view id, const Params& params) {
  return Current() ? Current()->Translate(id, params) : std::string(id);
}

namespace i18n {

std::string DetectOSLocale() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string name = sdk::configuration::EnvValue(var);
    if (name.empty()) continue;
    name = name.substr(0, name.find_first_of(".@"));  // drop ".UTF-8" and "@modifier"
    if (name.empty() || name == "C" || name == "POSIX") return "";
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
  }
  return "";
}

namespace {

// The catalog a locale name stands for, however it is written: "de-DE", "zh_TW", "fr".
std::optional<std::string> matchCatalog(std::string_view locale) {
  std::string detected(locale);
  if (auto dash = detected.find('-'); dash != std::string::npos) detected[dash] = '_';
  detected = sdk::text::Lower(detected);
  for (std::string_view name : sdk::i18n::kCatalogNames) {
    if (sdk::text::Lower(name) == detected) return std::string(name);
  }
  if (detected == "zh_cn" || detected == "zh_sg") return "zh_Hans";
  if (detected == "zh_hk" || detected == "zh_tw") return "zh_Hant";
  if (detected.size() == 2 && std::isalpha(static_cast<unsigned char>(detected[0])) &&
      std::isalpha(static_cast<unsigned char>(detected[1]))) {
    for (std::string_view name : sdk::i18n::kCatalogNames) {
      if (sdk::text::Lower(name.substr(0, 2)) == detected) return std::string(name);
    }
  }
  return std::nullopt;
}

}  // namespace

std::string ChooseCatalog(std::string_view hostLocale, std::string_view osLocale) {
  for (std::string_view name : sdk::i18n::kCatalogNames) {
    if (name == hostLocale) return std::string(name);
  }
  // The host's locale written another way ("zh_CN", "ja-JP", "fr") is read as the operating
  // system's is; one that names no catalog at all counts as unset.
  if (auto host = matchCatalog(hostLocale)) return *host;
  return matchCatalog(osLocale).value_or("en_US");
}

sdk::Status Init(std::string_view hostLocale) {
  std::string name = ChooseCatalog(hostLocale, DetectOSLocale());
  auto catalog = sdk::i18n::Catalog::Load("plugin/i18n/resources/" + name + ".all.json");
  if (!catalog) return catalog.error();
  Current() = std::move(*catalog);
  return std::nullopt;
}

void Unload() { Current().reset(); }

}  // namespace i18n
}  // namespace orvel
