// Colour styles of the host family's terminal look. The switch is decided once per process,
// for standard output and standard error apart, so a redirected stream never gets escape
// sequences because the other one is a terminal.
#pragma once

#include <string>
#include <string_view>

namespace sdk::terminal {

enum class Stream { Out, Err };

// Whether a stream shows colours: HOXA_COLOR / VERDANE_COLOR "false" off, "true" on; with
// neither variable set, NO_COLOR (any non-empty value) or TERM=dumb off; otherwise on exactly
// when the stream is a terminal.
bool ColorWanted(bool streamIsTerminal);
void InitColorSwitch(bool stdoutIsTerminal, bool stderrIsTerminal);
void SetColorsEnabled(bool enabled);  // both streams
void SetColorsEnabled(Stream stream, bool enabled);
bool ColorsEnabled(Stream stream = Stream::Out);

// Each style frames the text for the stream it is written to; standard output by default.
std::string HeaderColor(std::string_view text, Stream stream = Stream::Out);      // bold
std::string AdvisoryColor(std::string_view text, Stream stream = Stream::Out);    // bold yellow
std::string FailureColor(std::string_view text, Stream stream = Stream::Out);     // bold red
std::string SuccessColor(std::string_view text, Stream stream = Stream::Out);     // bold green
std::string EntityNameColor(std::string_view text, Stream stream = Stream::Out);  // bold cyan
std::string PromptColor(std::string_view text, Stream stream = Stream::Out);      // bold cyan
std::string TableContentHeaderColor(std::string_view text,
                                    Stream stream = Stream::Out);              // bold cyan
std::string WarningColor(std::string_view text, Stream stream = Stream::Out);  // bold magenta

}  // namespace sdk::terminal
