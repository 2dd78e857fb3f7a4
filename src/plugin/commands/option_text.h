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

// The largest partition count, partition ID or broker ID: the server's fields have 32 bits.
inline constexpr std::int64_t kMaxInt32 = 2147483647;

// parseDecimal, for a partition or broker ID: none beyond 32 bits.
std::optional<std::int64_t> parseID(std::string_view text);

}  // namespace orvel
