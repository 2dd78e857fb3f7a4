#include "sdk/i18n/catalog.h"

#include <nlohmann/json.hpp>

#include "sdk/resources/assets.h"

namespace sdk::i18n {

std::string Render(std::string_view tmpl, const Params& params) {
  std::string out;
  out.reserve(tmpl.size());
  std::size_t pos = 0;
  while (pos < tmpl.size()) {
    auto open = tmpl.find("{{", pos);
    if (open == std::string_view::npos) break;
    auto close = tmpl.find("}}", open + 2);
    if (close == std::string_view::npos) break;
    std::string_view inner = tmpl.substr(open + 2, close - open - 2);
    while (!inner.empty() && inner.front() == ' ') inner.remove_prefix(1);
    while (!inner.empty() && inner.back() == ' ') inner.remove_suffix(1);
    out.append(tmpl.substr(pos, open - pos));
    if (inner.size() > 1 && inner.front() == '.') {
      auto it = params.find(inner.substr(1));
      if (it != params.end()) out.append(it->second);
    } else {
      out.append(tmpl.substr(open, close + 2 - open));  // not a placeholder: keep it as written
    }
    pos = close + 2;
  }
  out.append(tmpl.substr(pos));
  return out;
}

Expected<Catalog> Catalog::Parse(std::string_view json) {
  auto doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) return Error{"catalog is not a JSON array"};
  Catalog catalog;
  for (const auto& entry : doc) {
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) {
      return Error{"catalog entry without a string id"};
    }
    const auto& tr = entry.contains("translation") ? entry["translation"] : nlohmann::json();
    catalog.texts_[entry["id"].get<std::string>()] = tr.is_string() ? tr.get<std::string>() : "";
  }
  return catalog;
}

Expected<Catalog> Catalog::Load(const std::string& resource) {
  auto text = resources::Asset(resource);
  if (!text) return text.error();
  return Parse(*text);
}

std::string Catalog::Translate(std::string_view id, const Params& params) const {
  auto it = texts_.find(std::string(id));
  if (it == texts_.end()) return std::string(id);
  std::string text = Render(it->second, params);
  return text.empty() ? std::string(id) : text;
}

}  // namespace sdk::i18n
