#include "sdk/platform/console.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace sdk::platform {
namespace {

int Descriptor(StdStream stream) {
  switch (stream) {
    case StdStream::In:
      return STDIN_FILENO;
    case StdStream::Out:
      return STDOUT_FILENO;
    case StdStream::Err:
      break;
  }
  return STDERR_FILENO;
}

// The terminal modes around a hidden read, for the signal handlers.
termios echoingMode;
termios silentMode;
// Set while the terminal is silenced, so a resume never silences it after the read.
volatile sig_atomic_t silenced = 0;

// The signals that end the process, and the one that stops it, while a hidden answer is read.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};
struct sigaction previous[1 + std::size(kEndingSignals)];

void RestoreEchoAndExit(int) {
  tcsetattr(STDIN_FILENO, TCSANOW, &echoingMode);
  _exit(2);
}

// Stops as the user asked, with echo back on while stopped; on SIGCONT the process goes on
// here and silences the terminal again for the rest of the answer.
void RestoreEchoAndStop(int) {
  int savedErrno = errno;
  tcsetattr(STDIN_FILENO, TCSANOW, &echoingMode);
  struct sigaction stop {};
  struct sigaction handler {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &handler);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  kill(getpid(), SIGTSTP);
  sigaction(SIGTSTP, &handler, nullptr);
  if (silenced) tcsetattr(STDIN_FILENO, TCSANOW, &silentMode);
  errno = savedErrno;
}

void Install(int signal, void (*handler)(int), struct sigaction& saved) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Reading goes on after a stop and resume.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, &saved);
}

}  // namespace

void PrepareConsole() {}

std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

bool IsTerminal(StdStream stream) { return isatty(Descriptor(stream)) == 1; }

bool RendersColors(StdStream stream) { return IsTerminal(stream); }

void WriteStdout(std::string_view bytes) {
  [[maybe_unused]] auto written = write(STDOUT_FILENO, bytes.data(), bytes.size());
}

// The handlers are in place before the terminal is silenced, so an interrupt at any moment
// still restores echo and ends with status 2.
EchoOff::EchoOff() {
  termios mode{};
  if (tcgetattr(STDIN_FILENO, &mode) != 0) return;
  active_ = true;
  echoingMode = mode;
  silentMode = mode;
  silentMode.c_lflag = (silentMode.c_lflag & ~static_cast<tcflag_t>(ECHO)) | ICANON | ISIG;
  silentMode.c_iflag |= ICRNL;
  Install(SIGTSTP, RestoreEchoAndStop, previous[0]);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    Install(kEndingSignals[i], RestoreEchoAndExit, previous[i + 1]);
  }
  silenced = 1;
  tcsetattr(STDIN_FILENO, TCSANOW, &silentMode);
}

EchoOff::~EchoOff() {
  if (!active_) return;
  silenced = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &echoingMode);
  sigaction(SIGTSTP, &previous[0], nullptr);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    sigaction(kEndingSignals[i], &previous[i + 1], nullptr);
  }
}

}  // namespace sdk::platform
