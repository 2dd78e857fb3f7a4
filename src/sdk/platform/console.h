// The process's console: its arguments, whether each standard stream is a terminal, writes
// that must reach standard output whole, and input read without echo. Each platform has its
// own file for these (console_posix.cpp, console_windows.cpp); nothing else needs to know.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sdk::platform {

enum class StdStream { In, Out, Err };

// Makes the standard streams carry UTF-8 text byte for byte, as they do on Linux. Called once,
// first thing in the process.
void PrepareConsole();

// The process's arguments after the program name, as UTF-8 text.
std::vector<std::string> Arguments(int argc, char** argv);

bool IsTerminal(StdStream stream);

// Whether colour escape sequences written to `stream` show as colours (a terminal that
// renders them), rather than as the bytes themselves.
bool RendersColors(StdStream stream);

// `bytes` to standard output in one write, bypassing the buffered streams; a failure has no one
// left to report to.
void WriteStdout(std::string_view bytes);

// While one exists, the terminal on standard input does not echo what is typed. An interrupt,
// a kill or the terminal's closing in that time restores the echo and ends the process with
// status 2, so the user's terminal is never left silent. Without a terminal it does nothing.
class EchoOff {
 public:
  EchoOff();
  ~EchoOff();
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  bool active_ = false;
};

}  // namespace sdk::platform
