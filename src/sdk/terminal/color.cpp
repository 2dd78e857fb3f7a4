/*
 * Keeps one colour switch per console stream and wraps text in terminal style sequences only when
 * the switch of the stream it is written to is on. InitColorSwitch fills both switches from
 * ColorWanted, which reads the environment, and the SetColorsEnabled overloads can override either
 * switch afterwards. Every style function goes through Styled, so a stream whose switch is off
 * gets its text back unchanged.
 */
#include "sdk/terminal/color.h"

#include "sdk/configuration/config_helpers.h"

namespace sdk::terminal {
namespace {

// Slot 0 is standard output and slot 1 standard error; both start off, so text styled before any
// switch is set stays plain.
bool enabled[2] = {false, false};

bool& EnabledFor(Stream stream) { return enabled[stream == Stream::Err ? 1 : 0]; }

std::string Styled(std::string_view codes, std::string_view text, Stream stream) {
  if (!EnabledFor(stream)) return std::string(text);
  // Example: codes "31;1" and text "x" give ESC[31;1m, then x, then ESC[0m; the closing reset
  // keeps the style from spreading into later output.
  std::string out = "\x1b[";
  out.append(codes).append("m").append(text).append("\x1b[0m");
  return out;
}

}  // namespace

bool ColorWanted(bool streamIsTerminal) {
  using configuration::EnvValue;
  std::string host = configuration::FirstEnv({"HOXA_COLOR", "VERDANE_COLOR"});
  if (host == "false") return false;
  if (host == "true") return true;
  // The common conventions apply only where the host's own switch is silent.
  if (host.empty() && (!EnvValue("NO_COLOR").empty() || EnvValue("TERM") == "dumb")) return false;
  // A host value other than "true" or "false", such as "1", also lands here and skips the NO_COLOR
  // and TERM checks.
  return streamIsTerminal;
}

void InitColorSwitch(bool stdoutIsTerminal, bool stderrIsTerminal) {
  EnabledFor(Stream::Out) = ColorWanted(stdoutIsTerminal);
  EnabledFor(Stream::Err) = ColorWanted(stderrIsTerminal);
}

// Writes both slots directly.
void SetColorsEnabled(bool on) { enabled[0] = enabled[1] = on; }
void SetColorsEnabled(Stream stream, bool on) { EnabledFor(stream) = on; }
bool ColorsEnabled(Stream stream) { return EnabledFor(stream); }

std::string HeaderColor(std::string_view text, Stream s) { return Styled("1", text, s); }
std::string AdvisoryColor(std::string_view text, Stream s) { return Styled("33;1", text, s); }
std::string FailureColor(std::string_view text, Stream s) { return Styled("31;1", text, s); }
std::string SuccessColor(std::string_view text, Stream s) { return Styled("32;1", text, s); }
std::string EntityNameColor(std::string_view text, Stream s) { return Styled("36;1", text, s); }
std::string PromptColor(std::string_view text, Stream s) { return Styled("36;1", text, s); }
std::string TableContentHeaderColor(std::string_view text, Stream s) {
  return Styled("36;1", text, s);
}
std::string WarningColor(std::string_view text, Stream s) { return Styled("35;1", text, s); }

}  // namespace sdk::terminal
