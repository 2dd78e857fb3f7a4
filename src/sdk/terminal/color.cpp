#include "sdk/terminal/color.h"

#include <cstdlib>

namespace sdk::terminal {
namespace {

bool enabled = false;

std::string Styled(std::string_view codes, std::string_view text) {
  if (!enabled) return std::string(text);
  std::string out = "\x1b[";
  out.append(codes).append("m").append(text).append("\x1b[0m");
  return out;
}

}  // namespace

void InitColorSwitch(bool stdoutIsTerminal) {
  const char* value = nullptr;
  for (const char* var : {"HOXA_COLOR", "VERDANE_COLOR"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') {
      value = v;
      break;
    }
  }
  std::string_view setting = value ? value : "";
  enabled = setting == "true" || (setting != "false" && stdoutIsTerminal);
}

void SetColorsEnabled(bool on) { enabled = on; }
bool ColorsEnabled() { return enabled; }

std::string HeaderColor(std::string_view text) { return Styled("1", text); }
std::string AdvisoryColor(std::string_view text) { return Styled("33;1", text); }
std::string FailureColor(std::string_view text) { return Styled("31;1", text); }
std::string SuccessColor(std::string_view text) { return Styled("32;1", text); }
std::string EntityNameColor(std::string_view text) { return Styled("36;1", text); }
std::string PromptColor(std::string_view text) { return Styled("36;1", text); }
std::string TableContentHeaderColor(std::string_view text) { return Styled("36;1", text); }
std::string WarningColor(std::string_view text) { return Styled("35;1", text); }

}  // namespace sdk::terminal
