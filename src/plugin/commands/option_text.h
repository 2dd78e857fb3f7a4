// The pieces the commands' option parsers are made of.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvel {

// `text` cut at every `separator`: always at least one piece, empty pieces kept.
std::vector<std::string_view> splitAll(std::string_view text, char separator);

// A decimal integer with an optional sign and nothing around it.
std::optional<std::int64_t> parseDecimal(std::string_view text);

}  // namespace orvel
