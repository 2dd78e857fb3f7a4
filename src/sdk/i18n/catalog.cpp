/*
 * Message lookup keeps each catalog as its raw JSON text plus an index sorted by id. Parse builds
 * that index at run time; Load takes the one the build made. Translate binary-searches the index,
 * decodes just the one string literal it finds, and fills its placeholders with Render.
 */
#include "sdk/i18n/catalog.h"

#include <algorithm>

#include "sdk/resources/assets.h"

namespace sdk::i18n {

std::string Render(std::string_view tmpl, const Params& params) {
  std::string out;
  out.reserve(tmpl.size());
  std::size_t pos = 0;
  // A "{{" with no "}}" after it ends the loop, and the rest of the text is copied as written.
  while (pos < tmpl.size()) {
    auto open = tmpl.find("{{", pos);
    if (open == std::string_view::npos) break;
    auto close = tmpl.find("}}", open + 2);
    if (close == std::string_view::npos) break;
    std::string_view inner = tmpl.substr(open + 2, close - open - 2);
    while (!inner.empty() && inner.front() == ' ') inner.remove_prefix(1);
    while (!inner.empty() && inner.back() == ' ') inner.remove_suffix(1);
    out.append(tmpl.substr(pos, open - pos));
    // For example, "Hi {{ .Name }}!" with Name=Ann gives "Hi Ann!". "{{.}}" and "{{x}}" stay as
    // written.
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
  auto index = IndexCatalog(json);
  if (!index) return index.error();
  Catalog catalog;
  catalog.text_ = std::string(json);
  catalog.index_ = std::move(*index);
  return catalog;
}

Expected<Catalog> Catalog::Load(const std::string& resource) {
  auto asset = resources::IndexedCatalog(resource);
  if (!asset) return asset.error();
  Catalog catalog;
  catalog.text_ = std::move(asset->text);
  catalog.index_.ids = asset->ids;
  // The entries are copied into a vector so that a Catalog from Load and one from Parse have the
  // same index type.
  catalog.index_.entries.assign(asset->index.begin(), asset->index.end());
  return catalog;
}

std::string Catalog::Translate(std::string_view id, const Params& params) const {
  std::string_view ids(index_.ids);
  auto idOf = [ids](const CatalogEntry& e) { return ids.substr(e.idOffset, e.idLength); };
  const auto& entries = index_.entries;
  auto it =
      std::lower_bound(entries.begin(), entries.end(), id,
                       [&](const CatalogEntry& e, std::string_view key) { return idOf(e) < key; });
  // An id the catalog does not have comes back unchanged.
  if (it == entries.end() || idOf(*it) != id) return std::string(id);
  std::string_view literal = std::string_view(text_).substr(it->textOffset, it->textLength);
  std::string rendered = Render(DecodeJSONString(literal), params);
  // An entry with no translation has a zero-length literal, which decodes to empty, so the id is
  // shown.
  return rendered.empty() ? std::string(id) : rendered;
}

}  // namespace sdk::i18n
