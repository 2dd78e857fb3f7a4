#include "sdk/platform/console.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <streambuf>

#include "sdk/platform/wide.h"

namespace sdk::platform {
namespace {

HANDLE Handle(StdStream stream) {
  switch (stream) {
    case StdStream::In:
      return GetStdHandle(STD_INPUT_HANDLE);
    case StdStream::Out:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case StdStream::Err:
      break;
  }
  return GetStdHandle(STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE handle, DWORD& mode) { return GetConsoleMode(handle, &mode) != 0; }

// The bytes of `text` up to the start of a last character whose bytes have not all arrived.
std::size_t CompleteLength(const std::string& text) {
  std::size_t end = text.size();
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    auto c = static_cast<unsigned char>(text[text.size() - back]);
    if ((c & 0xc0) == 0x80) continue;  // a continuation byte: look further back
    std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
    if (length > back) end = text.size() - back;
    break;
  }
  return end;
}

// A console shows text in its own code page when it is written as bytes; written as UTF-16 it
// shows every character, whatever the code page, and leaves the console's settings alone.
class ConsoleOutput : public std::streambuf {
 public:
  explicit ConsoleOutput(HANDLE console) : console_(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pending_.push_back(traits_type::to_char_type(c));
    if (pending_.size() >= kFlushAt) Write();
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<std::size_t>(n));
    if (pending_.size() >= kFlushAt) Write();
    return n;
  }
  int sync() override {
    Write();
    return 0;
  }

 private:
  static constexpr std::size_t kFlushAt = 16 * 1024;

  void Write() {
    std::size_t end = CompleteLength(pending_);
    std::wstring text = Widen(std::string_view(pending_).substr(0, end));
    pending_.erase(0, end);
    const wchar_t* at = text.data();
    DWORD left = static_cast<DWORD>(text.size());
    while (left > 0) {
      DWORD written = 0;
      if (!WriteConsoleW(console_, at, left, &written, nullptr) || written == 0) return;
      at += written;
      left -= written;
    }
  }

  HANDLE console_;
  std::string pending_;
};

// Typed lines come from the console as UTF-16, whatever its code page, and are handed on as
// UTF-8 with the line ending as on Linux.
class ConsoleInput : public std::streambuf {
 public:
  explicit ConsoleInput(HANDLE console) : console_(console) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    wchar_t typed[1024];
    DWORD read = 0;
    for (;;) {
      if (!ReadConsoleW(console_, typed, static_cast<DWORD>(std::size(typed)), &read, nullptr)) {
        return traits_type::eof();
      }
      // Ctrl-C breaks off the read before the handler that ends the process has run.
      if (read == 0 && GetLastError() == ERROR_OPERATION_ABORTED) {
        Sleep(50);
        continue;
      }
      break;
    }
    // Ctrl-Z at the start of a line is the console's end of input.
    if (read == 0 || typed[0] == 0x1a) return traits_type::eof();
    buffer_.clear();
    for (char c : Narrow(std::wstring_view(typed, read))) {
      if (c != '\r') buffer_.push_back(c);
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    return buffer_.empty() ? underflow() : traits_type::to_int_type(*gptr());
  }

 private:
  HANDLE console_;
  std::string buffer_;
};

bool rendersColors[2] = {false, false};

// A stream on a console is written as UTF-16 and shows escape sequences as colours where the
// console can; anywhere else its bytes go out as they are, without the C runtime turning "\n"
// into "\r\n", so that pipes and files get what they get on Linux.
void PrepareOutput(StdStream stream, std::ostream& out, FILE* file) {
  HANDLE handle = Handle(stream);
  DWORD mode = 0;
  if (!IsConsole(handle, mode)) {
    _setmode(_fileno(file), _O_BINARY);
    return;
  }
  // Never freed: the standard streams are flushed at exit, after other objects are gone.
  out.rdbuf(new ConsoleOutput(handle));
  rendersColors[stream == StdStream::Err ? 1 : 0] =
      SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

HANDLE silencedConsole = nullptr;
DWORD echoingMode = 0;

BOOL WINAPI RestoreEchoAndExit(DWORD) {
  SetConsoleMode(silencedConsole, echoingMode);
  ExitProcess(2);
}

}  // namespace

void PrepareConsole() {
  PrepareOutput(StdStream::Out, std::cout, stdout);
  PrepareOutput(StdStream::Err, std::cerr, stderr);
  HANDLE input = Handle(StdStream::In);
  DWORD mode = 0;
  if (IsConsole(input, mode)) {
    std::cin.rdbuf(new ConsoleInput(input));
  } else {
    _setmode(_fileno(stdin), _O_BINARY);
  }
}

std::vector<std::string> Arguments(int argc, char** argv) {
  // The C runtime's argv holds the arguments in the system's code page, which loses every
  // character outside it; the wide command line has them all.
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(Narrow(wide[i]));
  LocalFree(wide);
  return args;
}

bool IsTerminal(StdStream stream) {
  DWORD mode = 0;
  return IsConsole(Handle(stream), mode);
}

bool RendersColors(StdStream stream) {
  if (stream == StdStream::In) return false;
  return rendersColors[stream == StdStream::Err ? 1 : 0];
}

void WriteStdout(std::string_view bytes) {
  if (IsTerminal(StdStream::Out)) {
    std::cout << bytes << std::flush;
    return;
  }
  DWORD written = 0;
  WriteFile(Handle(StdStream::Out), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
            nullptr);
}

// The handler is in place before the echo goes off, so Ctrl-C, Ctrl-Break or closing the
// console at any moment still restores it and ends with status 2.
EchoOff::EchoOff() {
  HANDLE input = Handle(StdStream::In);
  DWORD mode = 0;
  if (!IsConsole(input, mode)) return;
  active_ = true;
  silencedConsole = input;
  echoingMode = mode;
  SetConsoleCtrlHandler(RestoreEchoAndExit, TRUE);
  SetConsoleMode(input, (mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
                            ENABLE_PROCESSED_INPUT);
}

EchoOff::~EchoOff() {
  if (!active_) return;
  SetConsoleMode(silencedConsole, echoingMode);
  SetConsoleCtrlHandler(RestoreEchoAndExit, FALSE);
}

}  // namespace sdk::platform
