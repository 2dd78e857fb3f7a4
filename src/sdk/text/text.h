// Letter case and blanks of plain ASCII text. Bytes of UTF-8 sequences (0x80 and above) are
// left as they are, whatever the C locale.
#pragma once

#include <string>
#include <string_view>

namespace sdk::text {

// `s` with A-Z as a-z.
std::string Lower(std::string_view s);

// True when `a` and `b` are the same but for the letter case of A-Z.
bool EqualFold(std::string_view a, std::string_view b);

// `s` without the blanks (space, tab, line breaks, vertical tab, form feed) at either end.
std::string_view Trim(std::string_view s);

}  // namespace sdk::text
