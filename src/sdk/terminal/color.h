// Colour styles of the host family's terminal look. The switch is decided once per process.
#pragma once

#include <string>
#include <string_view>

namespace sdk::terminal {

// From HOXA_COLOR / VERDANE_COLOR: "false" off, "true" on, otherwise on for a terminal.
void InitColorSwitch(bool stdoutIsTerminal);
void SetColorsEnabled(bool enabled);
bool ColorsEnabled();

std::string HeaderColor(std::string_view text);              // bold
std::string AdvisoryColor(std::string_view text);            // bold yellow
std::string FailureColor(std::string_view text);             // bold red
std::string SuccessColor(std::string_view text);             // bold green
std::string EntityNameColor(std::string_view text);          // bold cyan
std::string PromptColor(std::string_view text);              // bold cyan
std::string TableContentHeaderColor(std::string_view text);  // bold cyan
std::string WarningColor(std::string_view text);             // bold magenta

}  // namespace sdk::terminal
