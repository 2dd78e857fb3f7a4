#include "sdk/i18n/catalog.h"

#include <optional>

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

namespace {

// Reads [{"id": ..., "translation": ...}, ...] straight into the table, without building a
// document first: the catalog is parsed on every start.
class CatalogReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit CatalogReader(std::unordered_map<std::string, std::string>& texts) : texts_(texts) {}

  bool start_array(std::size_t) override { return depth_++ == 0; }
  bool end_array() override { return --depth_ == 0; }
  bool start_object(std::size_t) override {
    if (depth_++ != 1) return fail("catalog entries must be objects");
    id_.reset();
    translation_.clear();
    return true;
  }
  bool end_object() override {
    --depth_;
    if (!id_) return fail("catalog entry without a string id");
    texts_[*id_] = std::move(translation_);
    return true;
  }
  bool key(string_t& key) override {
    member_ = key;
    return true;
  }
  bool string(string_t& value) override {
    if (depth_ != 2) return fail("catalog is not a JSON array of objects");
    if (member_ == "id") id_ = std::move(value);
    if (member_ == "translation") translation_ = std::move(value);
    return true;
  }
  // Other values are only allowed inside entries, where they do not count.
  bool null() override { return depth_ == 2 || fail("catalog is not a JSON array"); }
  bool boolean(bool) override { return null(); }
  bool number_integer(number_integer_t) override { return null(); }
  bool number_unsigned(number_unsigned_t) override { return null(); }
  bool number_float(number_float_t, const string_t&) override { return null(); }
  bool binary(binary_t&) override { return null(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    return fail(e.what());
  }

  const std::string& error() const { return error_; }

 private:
  bool fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  std::unordered_map<std::string, std::string>& texts_;
  int depth_ = 0;
  std::string member_;
  std::optional<std::string> id_;
  std::string translation_;
  std::string error_;
};

}  // namespace

Expected<Catalog> Catalog::Parse(std::string_view json) {
  Catalog catalog;
  CatalogReader reader(catalog.texts_);
  if (!nlohmann::json::sax_parse(json, &reader) || !reader.error().empty()) {
    return Error{reader.error().empty() ? "catalog is not a JSON array" : reader.error()};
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
