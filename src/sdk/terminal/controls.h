// Servers' words on the terminal: shown, never obeyed.
#pragma once

#include <string>
#include <string_view>

namespace sdk::terminal {

// `text` with the control characters that would move the cursor, recolour, clear or retitle
// the terminal shown as \xNN (C0 controls other than line breaks and tabs, and DEL) or \u00NN
// (C1 controls, U+0080 to U+009F). Text without them comes back unchanged.
std::string EscapeControls(std::string_view text);

}  // namespace sdk::terminal
