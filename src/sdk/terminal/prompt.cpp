#include "sdk/terminal/prompt.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <functional>
#include <iterator>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

#include "sdk/i18n/i18n.h"
#include "sdk/terminal/color.h"

namespace sdk::terminal {
namespace {

// --- reading an answer ---

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// Byte by byte, so that nothing after the newline is taken from the input.
Expected<std::string> ReadLine(std::istream& in) {
  std::string line;
  char c = 0;
  while (in.get(c)) {
    if (c == '\n') return Trim(line);
    line.push_back(c);
  }
  return Error{i18n::T("Could not read from input: ") + (in.eof() ? "EOF" : "read error")};
}

// The terminal modes around a hidden read, for the signal handlers.
termios echoingMode;
termios silentMode;
// Set while the terminal is silenced, so a resume never silences it after the read.
volatile sig_atomic_t silenced = 0;

// The signals that end the process, and the one that stops it, while a hidden answer is read.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};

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

// Handlers for the time of one hidden read; the previous ones come back when it ends.
class SignalGuard {
 public:
  SignalGuard() {
    Install(SIGTSTP, RestoreEchoAndStop, previous_[0]);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      Install(kEndingSignals[i], RestoreEchoAndExit, previous_[i + 1]);
    }
  }
  ~SignalGuard() {
    sigaction(SIGTSTP, &previous_[0], nullptr);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      sigaction(kEndingSignals[i], &previous_[i + 1], nullptr);
    }
  }
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

 private:
  static void Install(int signal, void (*handler)(int), struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Reading goes on after a stop and resume.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, &previous);
  }

  struct sigaction previous_[1 + std::size(kEndingSignals)]{};
};

// Without echo; an interrupted or stopped process must not leave the user's terminal silent.
// The question is written only once the terminal is silent and the handlers are in place, so
// an interrupt the moment it shows still restores echo and ends with status 2.
Expected<std::string> ReadHiddenFromTerminal(std::istream& in, const std::function<void()>& ask) {
  termios mode{};
  if (tcgetattr(STDIN_FILENO, &mode) != 0) {
    ask();
    return ReadLine(in);
  }
  echoingMode = mode;
  silentMode = mode;
  silentMode.c_lflag = (silentMode.c_lflag & ~static_cast<tcflag_t>(ECHO)) | ICANON | ISIG;
  silentMode.c_iflag |= ICRNL;
  SignalGuard guard;
  silenced = 1;
  tcsetattr(STDIN_FILENO, TCSANOW, &silentMode);
  ask();
  auto line = ReadLine(in);
  silenced = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  return line;
}

Expected<std::string> AskLine(const PromptStreams& io, const std::string& text, bool hidden) {
  auto ask = [&] { io.out << text << PromptColor(">", io.outStream) << " " << std::flush; };
  if (hidden && io.inputIsTerminal) {
    auto line = ReadHiddenFromTerminal(io.in, ask);
    io.out << "\n" << std::flush;
    return line;
  }
  ask();
  auto line = ReadLine(io.in);
  if (hidden) {
    io.out << "\n" << std::flush;
    return line;
  }
  // A transcript of piped answers shows what was answered.
  if (line && !io.inputIsTerminal) io.out << *line << "\n" << std::flush;
  return line;
}

// --- converting an answer ---

enum class Reason { Empty, NotNumber, NotFloat, NotYesNo, Other };

struct Rejection {
  Reason reason;
  std::string message;
};

using Verdict = std::optional<Rejection>;

const Rejection kEmpty{Reason::Empty, "input is empty"};
const Rejection kNotNumber{Reason::NotNumber, "input is not a number"};

std::string HintFor(const Rejection& r) {
  switch (r.reason) {
    case Reason::Empty:
      return i18n::T("Please enter value.");
    case Reason::NotNumber:
      return i18n::T("Please enter a valid number.");
    case Reason::NotFloat:
      return i18n::T("Please enter a valid floating number.");
    case Reason::NotYesNo:
      return i18n::T("Please enter 'y', 'n', 'yes' or 'no'.");
    case Reason::Other:
      break;
  }
  return r.message;
}

// Decimal with an optional sign: from_chars takes "-" but not "+".
template <class T>
bool ParseWhole(std::string_view s, T& out) {
  if constexpr (std::is_signed_v<T>) {
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  }
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

Verdict Convert(const std::string& answer, bool& dest) {
  std::string lower = answer;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "y" || lower == "yes") {
    dest = true;
  } else if (lower == "n" || lower == "no") {
    dest = false;
  } else {
    return Rejection{Reason::NotYesNo, "input must be 'y', 'n', 'yes' or 'no'"};
  }
  return std::nullopt;
}

// Whole numbers, signed or not; the other kinds have their own overloads.
template <class T>
Verdict Convert(const std::string& answer, T& dest) {
  T value{};
  if (!ParseWhole(answer, value)) return kNotNumber;
  dest = value;
  return std::nullopt;
}

Verdict Convert(const std::string& answer, double& dest) {
  std::string_view s = answer;
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) {
    return Rejection{Reason::NotFloat, "input is not a floating point number"};
  }
  dest = value;
  return std::nullopt;
}

Verdict Convert(const std::string& answer, std::string& dest) {
  dest = answer;
  return std::nullopt;
}

// --- showing the current value ---

std::string Shown(const std::string& value) { return value; }

template <class T>  // whole numbers
std::string Shown(T value) {
  return std::to_string(value);
}

// Shortest round-trip digits, in exponent form when the exponent is below -4 or at least 6
// (1e+06, 1.5, 0.0001).
std::string Shown(double value) {
  char buf[64];
  auto sci = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view text(buf, sci.ptr - buf);
  auto e = text.find('e');
  if (e == std::string_view::npos) return std::string(text);  // inf, nan
  int exponent = std::stoi(std::string(text.substr(e + 1)));
  if (exponent < -4 || exponent >= 6) return std::string(text);
  auto fixed = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return std::string(buf, fixed.ptr - buf);
}

// An empty answer keeps the default unless one is required.
template <class T>
Verdict Judge(const PromptOptions& options, const std::string& answer, T& dest) {
  if (answer.empty()) return options.Required ? Verdict(kEmpty) : std::nullopt;
  if (options.ValidateFunc) {
    if (auto invalid = options.ValidateFunc(answer))
      return Rejection{Reason::Other, invalid->message};
  }
  return Convert(answer, dest);
}

}  // namespace

Prompt::Prompt(std::string message, PromptOptions options, PromptStreams io)
    : message_(std::move(message)), options_(std::move(options)), io_(io) {}

Status Prompt::Resolve(bool& dest) { return resolve(dest); }
Status Prompt::Resolve(std::int64_t& dest) { return resolve(dest); }
Status Prompt::Resolve(std::uint64_t& dest) { return resolve(dest); }
Status Prompt::Resolve(double& dest) { return resolve(dest); }
Status Prompt::Resolve(std::string& dest) { return resolve(dest); }

template <class T>
Status Prompt::resolve(T& dest) {
  std::string text = message_;
  if (!options_.HideDefault) {
    if constexpr (std::is_same_v<T, bool>) {
      text += options_.Required ? " [y/n]" : dest ? " [Y/n]" : " [y/N]";
    } else if (!options_.Required) {
      text += fmt::format(" ({})", Shown(dest));
    }
  }
  for (;;) {
    auto answer = AskLine(io_, text, options_.HideInput);
    if (!answer) return answer.error();
    Verdict verdict = Judge(options_, *answer, dest);
    if (!verdict) return std::nullopt;
    if (options_.NoLoop) return Error{verdict->message};
    io_.out << FailureColor(HintFor(*verdict), io_.outStream) << "\n";
  }
}

ChoicesPrompt::ChoicesPrompt(std::string message, std::vector<std::string> choices,
                             PromptOptions options, PromptStreams io)
    : message_(std::move(message)),
      choices_(std::move(choices)),
      options_(std::move(options)),
      io_(io) {}

Status ChoicesPrompt::Resolve(std::string& dest) {
  std::string text = message_;
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    text += fmt::format("\n{}. {}", i + 1, choices_[i]);
  }
  text += i18n::T("\nEnter a number");
  if (!options_.HideDefault && !options_.Required) {
    auto current = std::find(choices_.rbegin(), choices_.rend(), dest);
    // The last equal entry, numbered from 1.
    text += current == choices_.rend() ? " ()" : fmt::format(" ({})", choices_.rend() - current);
  }
  const std::string hint = i18n::T("Please enter a number between 1 to {{.Count}}.",
                                   {{"Count", std::to_string(choices_.size())}});
  for (;;) {
    auto answer = AskLine(io_, text, options_.HideInput);
    if (!answer) return answer.error();
    std::string failure;
    std::int64_t number = 0;
    if (answer->empty()) {
      if (!options_.Required) return std::nullopt;
      failure = kEmpty.message;
    } else if (!ParseWhole(*answer, number)) {
      failure = kNotNumber.message;
    } else if (number < 1 || number > static_cast<std::int64_t>(choices_.size())) {
      failure = "input is out of range";
    } else {
      dest = choices_[number - 1];
      return std::nullopt;
    }
    if (options_.NoLoop) return Error{failure};
    io_.out << FailureColor(hint, io_.outStream) << "\n";
  }
}

}  // namespace sdk::terminal
