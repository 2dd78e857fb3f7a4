/*
 * Keeps one process-wide log state behind a mutex, and every public function here locks it before
 * reading or changing it. Log and WriteRaw first filter by the threshold. When redirected, they
 * hand the text to the trace printer; otherwise they append it to a 4096-byte buffer in front of
 * the output stream. Flush or a full buffer writes the buffer out, and a failed write ends the
 * process with status 2 after one last attempt to write what was buffered. ConfigureTrace sets the
 * threshold and the redirection from the command's flag and from TARNIX_TRACE, then writes the
 * Trace start line.
 */
#include "plugin/ovlog/ovlog.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>

#include <fmt/format.h>

#include "sdk/configuration/config_helpers.h"
#include "sdk/platform/local_time.h"
#include "sdk/text/text.h"

namespace orvel::ovlog {
namespace {

// Text gathers until the next piece would push the buffer past this many bytes; a single piece
// longer than this bypasses the buffer.
constexpr std::size_t kBufferSize = 4096;
// Indexed by Severity's value, so the order must match the enum; the first letter of each opens a
// line header, and SetSeverity matches against these names.
constexpr std::array<std::string_view, 6> kNames = {"TRACE", "INFO",  "WARNING",
                                                    "ERROR", "FATAL", "OFF"};

// threshold is a Severity index below which lines are dropped, so 0 lets everything through.
struct State {
  std::mutex mu;
  int threshold = 0;
  std::string module;
  std::ostream* out = &std::cout;
  std::string buffer;
  bool redirected = false;
  sdk::trace::Printer* printer = nullptr;
};

// A function-local static, built on its first call rather than at program start.
State& S() {
  static State state;
  return state;
}

// Runs with the lock held after a write has failed; clear() resets the stream's error state so the
// buffered lines get one more try before exit status 2.
[[noreturn]] void Die(State& s) {
  std::cerr << "log: exiting because of error: " << std::strerror(errno) << "\n";
  s.out->clear();
  s.out->write(s.buffer.data(), static_cast<std::streamsize>(s.buffer.size()));
  s.out->flush();
  std::exit(2);
}

// The caller holds the lock. The buffer is cleared only after a successful flush; on failure Die
// runs instead.
void FlushLocked(State& s) {
  if (!s.buffer.empty())
    s.out->write(s.buffer.data(), static_cast<std::streamsize>(s.buffer.size()));
  s.out->flush();
  if (!*s.out) Die(s);
  s.buffer.clear();
}

// With 4000 bytes buffered, a 200-byte line first flushes the buffer and is then buffered; a
// 5000-byte line flushes the buffer and is then written directly, so order is kept.
void WriteLocked(State& s, std::string_view text) {
  if (s.buffer.size() + text.size() > kBufferSize) FlushLocked(s);
  if (text.size() > kBufferSize) {
    s.out->write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!*s.out) Die(s);
    return;
  }
  s.buffer.append(text);
}

// "I0513 06:50:12.000123 [schemas] ".
std::string Header(Severity severity, std::string_view module) {
  using namespace std::chrono;
  // The whole seconds pick the local clock fields, and the remainder gives the six-digit
  // microsecond part, e.g. 12.000123 for 12 s and 123 µs.
  auto since = system_clock::now().time_since_epoch();
  auto whole = duration_cast<seconds>(since);
  std::tm local = sdk::platform::ToLocalTime(static_cast<std::time_t>(whole.count())).fields;
  return fmt::format("{}{:02}{:02} {:02}:{:02}:{:02}.{:06} [{}] ",
                     kNames[static_cast<int>(severity)][0], local.tm_mon + 1, local.tm_mday,
                     local.tm_hour, local.tm_min, local.tm_sec,
                     duration_cast<microseconds>(since - whole).count(), module);
}

void Log(Severity severity, std::string_view message) {
  State& s = S();
  std::lock_guard lock(s.mu);
  // Example: threshold 3 (ERROR) drops INFO (1) and WARNING (2) but keeps ERROR and FATAL.
  if (s.threshold > static_cast<int>(severity)) return;
  // Redirected messages skip both the buffer and the header; with no printer they are dropped.
  if (s.redirected) {
    if (s.printer != nullptr) s.printer->Print(message);
    return;
  }
  std::string line = Header(severity, s.module);
  line.append(message);
  // Every buffered line ends in a newline, whether or not the message brings its own.
  if (!message.ends_with('\n')) line += '\n';
  WriteLocked(s, line);
}

}  // namespace

void SetOutput(std::ostream& out) {
  std::lock_guard lock(S().mu);
  S().out = &out;
}

// Names are tried first, in any case, so "warning" gives 2; otherwise a whole decimal string such
// as "2" is the index. Trailing characters or an empty name give an error and leave the threshold
// unchanged.
sdk::Status SetSeverity(std::string_view name) {
  State& s = S();
  std::lock_guard lock(s.mu);
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (sdk::text::EqualFold(name, kNames[i])) {
      s.threshold = static_cast<int>(i);
      return std::nullopt;
    }
  }
  int index = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  if (ec != std::errc() || end != name.data() + name.size() || name.empty()) {
    return sdk::Error{fmt::format("unknown log severity \"{}\"", name)};
  }
  s.threshold = index;
  return std::nullopt;
}

Severity GetSeverity() {
  std::lock_guard lock(S().mu);
  return static_cast<Severity>(S().threshold);
}

void SetModule(std::string_view module) {
  std::lock_guard lock(S().mu);
  S().module = module;
}

void RedirectToTrace(sdk::trace::Printer* printer) {
  std::lock_guard lock(S().mu);
  S().redirected = true;
  S().printer = printer;
}

void StopRedirect() {
  std::lock_guard lock(S().mu);
  S().redirected = false;
  S().printer = nullptr;
}

void Info(std::string_view message) { Log(Severity::kInfo, message); }
void Error(std::string_view message) { Log(Severity::kError, message); }

void WriteRaw(std::string_view text) {
  State& s = S();
  std::lock_guard lock(s.mu);
  // Raw text ignores the individual levels and is dropped only when logging is off.
  if (s.threshold >= static_cast<int>(Severity::kOff)) return;
  if (s.redirected) {
    if (s.printer != nullptr) s.printer->Print(text);
    return;
  }
  WriteLocked(s, text);
}

void Flush() {
  std::lock_guard lock(S().mu);
  FlushLocked(S());
}

void ConfigureTrace(std::string_view command, std::string_view trace,
                    const std::vector<TraceFlag>& flags, sdk::trace::Printer* tracePrinter) {
  // Any non-empty TARNIX_TRACE counts as the host's trace being on.
  bool hostTrace = !sdk::configuration::FirstEnv({"TARNIX_TRACE"}).empty();
  // An explicit level is kept even while the host trace is on; only "off" turns into "info" then.
  if (!sdk::text::EqualFold(trace, "off")) {
    (void)SetSeverity(trace);  // an unknown level keeps the current threshold
  } else {
    (void)SetSeverity(hostTrace ? "info" : "off");
  }
  if (hostTrace) {
    RedirectToTrace(tracePrinter);
  } else {
    StopRedirect();
  }
  // Example: command "get" with flag {namespace, x, not given} writes "Trace start : get
  // --namespace x (default) " and a newline. This goes through the threshold and redirection just
  // set.
  std::string line = fmt::format("Trace start : {} ", command);
  for (const TraceFlag& flag : flags) {
    line += fmt::format("--{} {} ", flag.name, flag.value);
    if (!flag.given) line += "(default) ";
  }
  line += '\n';
  WriteRaw(line);
}

}  // namespace orvel::ovlog
