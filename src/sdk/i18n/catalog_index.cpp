/*
 * Indexes a catalog in two passes. The whole text is first checked as JSON, and then a light
 * Scanner walks it without bounds or syntax checks. For each object it keeps the decoded id in one
 * shared string and the byte range of the raw "translation" literal. The entries are then sorted
 * by id, with duplicates reduced to the last one in the file.
 */
#include "sdk/i18n/catalog_index.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "sdk/json/record.h"

namespace sdk::i18n {
namespace {

// Walks text that is already known to be valid JSON.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // The next non-blank character, or '\0' at the end.
  char Peek() {
    while (pos_ < text_.size() && std::string_view(" \t\r\n").find(text_[pos_]) != npos) ++pos_;
    // Blanks are skipped before every look, so callers never see whitespace between tokens.
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Skip() { ++pos_; }
  std::size_t Position() const { return pos_; }

  // The string literal starting here, quotes included.
  std::string_view String() {
    // Must start on the opening quote. An escape is stepped over two bytes at a time, so \" does
    // not end the literal.
    std::size_t start = pos_++;
    while (text_[pos_] != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
    ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // A number, true, false or null.
  void Scalar() {
    while (pos_ < text_.size() && std::string_view(",}] \t\r\n").find(text_[pos_]) == npos) ++pos_;
  }

 private:
  static constexpr std::size_t npos = std::string_view::npos;
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string DecodeJSONString(std::string_view literal) {
  if (literal.size() < 2) return {};
  // With no backslash, the text between the quotes is already the value, and no decoder is run.
  if (literal.find('\\') == std::string_view::npos) {
    return std::string(literal.substr(1, literal.size() - 2));
  }
  auto value = json::Decode<std::string>(literal);
  return value ? std::move(*value) : std::string();
}

Expected<CatalogIndex> IndexCatalog(std::string_view json) {
  // Offsets and lengths are stored as 32-bit values, hence the size limit. Full validation here is
  // what lets the Scanner skip checks.
  if (json.size() > UINT32_MAX || !nlohmann::json::accept(json)) {
    return Error{"catalog is not valid JSON"};
  }
  Scanner in(json);
  if (in.Peek() != '[') return Error{"catalog is not a JSON array"};
  in.Skip();
  CatalogIndex index;
  while (in.Peek() != ']') {
    if (in.Peek() == ',') in.Skip();
    if (in.Peek() != '{') return Error{"catalog entries must be objects"};
    in.Skip();
    std::optional<std::string> id;
    CatalogEntry entry{};
    while (in.Peek() != '}') {
      if (in.Peek() == ',') in.Skip();
      // Moves past blanks so that String starts on the key's opening quote.
      in.Peek();
      std::string key = DecodeJSONString(in.String());
      in.Peek();
      in.Skip();  // ':'
      char first = in.Peek();
      if (first == '{' || first == '[') return Error{"catalog is not a JSON array of objects"};
      if (first != '"') {
        // Number, boolean and null values are skipped, including any given for "id".
        in.Scalar();
        continue;
      }
      // The offset points at the opening quote: the stored range holds the whole literal, quotes
      // included, for DecodeJSONString.
      auto offset = static_cast<std::uint32_t>(in.Position());
      std::string_view value = in.String();
      if (key == "id") id = DecodeJSONString(value);
      if (key == "translation") {
        entry.textOffset = offset;
        entry.textLength = static_cast<std::uint32_t>(value.size());
      }
    }
    in.Skip();
    if (!id) return Error{"catalog entry without a string id"};
    entry.idOffset = static_cast<std::uint32_t>(index.ids.size());
    entry.idLength = static_cast<std::uint32_t>(id->size());
    index.ids += *id;
    index.entries.push_back(entry);
  }
  std::string_view ids(index.ids);
  auto id = [ids](const CatalogEntry& e) { return ids.substr(e.idOffset, e.idLength); };
  auto& entries = index.entries;
  // Stable, so that among equal ids the last in the file stays last and wins.
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const CatalogEntry& a, const CatalogEntry& b) { return id(a) < id(b); });
  // Run on the reversed vector, unique keeps the first of each run of equal ids, which is the last
  // one in file order. The kept entries end up at the back, and the erase removes the front.
  auto last =
      std::unique(entries.rbegin(), entries.rend(),
                  [&](const CatalogEntry& a, const CatalogEntry& b) { return id(a) == id(b); });
  entries.erase(entries.begin(), last.base());
  return index;
}

}  // namespace sdk::i18n
