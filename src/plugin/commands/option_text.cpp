/*
 * Cuts option text into pieces and turns decimal text into numbers. parseDecimal reads a whole
 * signed 64-bit value, and parseID narrows it to the signed 32-bit range of the server's fields.
 */
#include "plugin/commands/option_text.h"

#include <charconv>
#include <system_error>

namespace orvel {

std::vector<std::string_view> splitAll(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    // "a,,b" with ',' gives "a", "", "b", and a trailing separator adds a final empty piece; every
    // piece is a view into `text`, which must outlive them.
    start = end + 1;
  }
}

std::optional<std::int64_t> parseDecimal(std::string_view text) {
  // from_chars takes "-" but not "+".
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text such as "12a" or " 12" leaves `end` short, and a value beyond 64 bits sets `ec`;
  // either gives nothing.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> parseID(std::string_view text) {
  auto value = parseDecimal(text);
  // Accepts -2147483648 through 2147483647.
  if (!value || *value < -kMaxInt32 - 1 || *value > kMaxInt32) return std::nullopt;
  return value;
}

}  // namespace orvel
