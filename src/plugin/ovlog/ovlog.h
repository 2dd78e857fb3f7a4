// The plug-in's leveled log: diagnostic lines of the schema, certificate and connector
// commands, buffered in front of standard output or passed to the request trace.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/error.h"
#include "sdk/text/sprintf.h"
#include "sdk/trace/trace.h"

namespace orvel::ovlog {

enum class Severity { kTrace = 0, kInfo, kWarning, kError, kFatal, kOff };

// Where lines go when not redirected; standard output unless a test says otherwise.
void SetOutput(std::ostream& out);

// By name (any case) or decimal index; anything else leaves the threshold unchanged.
sdk::Status SetSeverity(std::string_view name);
Severity GetSeverity();

// The tag in every line header, e.g. "schemas".
void SetModule(std::string_view module);

// While redirected, messages go without header to `printer`; a null printer (the host's
// trace is off) drops them.
void RedirectToTrace(sdk::trace::Printer* printer);
void StopRedirect();

void Info(std::string_view message);
void Error(std::string_view message);
void WriteRaw(std::string_view text);

// printf-style formats, as the messages of the commands are written ("%s", "%d").
template <class... Args>
void Infof(std::string_view format, const Args&... args) {
  if (GetSeverity() <= Severity::kInfo)
    Info(sdk::text::Sprintf(format, {sdk::text::ToPrintfArgument(args)...}));
}
template <class... Args>
void Errorf(std::string_view format, const Args&... args) {
  if (GetSeverity() <= Severity::kError)
    Error(sdk::text::Sprintf(format, {sdk::text::ToPrintfArgument(args)...}));
}

void Flush();

// One flag as the "Trace start" line shows it.
struct TraceFlag {
  std::string name;
  std::string value;
  bool given = false;  // on the command line, as opposed to its default
};

// Sets the threshold from the command's `trace` flag value (TARNIX_TRACE turns "off" into
// "info"), redirects to `tracePrinter` when TARNIX_TRACE is set, and writes the
// "Trace start" line.
void ConfigureTrace(std::string_view command, std::string_view trace,
                    const std::vector<TraceFlag>& flags, sdk::trace::Printer* tracePrinter);

}  // namespace orvel::ovlog
