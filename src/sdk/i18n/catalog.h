// Message catalogs: id -> template text, with {{.Name}} placeholders filled at lookup.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sdk/error.h"

namespace sdk::i18n {

// Named template parameters; values are already in their display form.
using Params = std::map<std::string, std::string, std::less<>>;

// Fills every {{.Name}} of `tmpl` from `params`; a name without a value renders empty.
std::string Render(std::string_view tmpl, const Params& params);

class Catalog {
 public:
  // A catalog file is a JSON array of {"id": ..., "translation": ...} objects.
  static Expected<Catalog> Parse(std::string_view json);
  // Loads and parses the embedded resource `resource`.
  static Expected<Catalog> Load(const std::string& resource);

  // The rendered text, or the id itself when the catalog lacks it or it renders empty.
  std::string Translate(std::string_view id, const Params& params = {}) const;
  std::size_t size() const { return texts_.size(); }

 private:
  std::unordered_map<std::string, std::string> texts_;
};

// The ten catalog names, in their canonical order.
inline constexpr std::string_view kCatalogNames[] = {
    "de_DE", "en_US", "es_ES", "fr_FR", "it_IT", "ja_JP", "ko_KR", "pt_BR", "zh_Hans", "zh_Hant"};

}  // namespace sdk::i18n
