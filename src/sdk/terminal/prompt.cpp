/*
 * Asks a question, reads one trimmed line and repeats until the answer converts into the
 * destination's type, or ends at the first failure under NoLoop. AskLine controls what is echoed:
 * a hidden answer is read with the terminal's echo off, and an answer piped in is written back for
 * a transcript. Judge applies Required and ValidateFunc before the Convert overload for the type;
 * the Reason of a Rejection picks the translated hint shown before asking again, while its message
 * is the error returned under NoLoop. ChoicesPrompt reads and parses answers the same way, against
 * 1-based list positions.
 */
#include "sdk/terminal/prompt.h"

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
#include "sdk/platform/console.h"
#include "sdk/terminal/color.h"
#include "sdk/text/text.h"

namespace sdk::terminal {
namespace {

// --- reading an answer ---

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// std::isspace also covers a carriage return, so an answer ending in CR LF loses its CR here.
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
  // Input that ends before a newline is an error even when some bytes were read, so a last
  // unterminated answer is dropped.
  return Error{i18n::T("Could not read from input: ") + (in.eof() ? "EOF" : "read error")};
}

Expected<std::string> AskLine(const PromptStreams& io, const std::string& text, bool hidden) {
  auto ask = [&] { io.out << text << PromptColor(">", io.outStream) << " " << std::flush; };
  if (hidden && io.inputIsTerminal) {
    // The question shows only once the terminal is silent.
    Expected<std::string> line = [&] {
      // Scoped to the lambda, so the guard is destroyed before the closing newline below is
      // written.
      platform::EchoOff echoOff;
      ask();
      return ReadLine(io.in);
    }();
    // The Enter key was not echoed, so this line break moves the output past the question.
    io.out << "\n" << std::flush;
    return line;
  }
  ask();
  auto line = ReadLine(io.in);
  // A hidden answer piped in is not copied into the transcript; only the line break is written.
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

// Shared with ChoicesPrompt; the message is the error text under NoLoop, and the Reason picks the
// hint.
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
  // Reason::Other is the ValidateFunc case, whose own message is shown as the hint.
  return r.message;
}

// Decimal with an optional sign: from_chars takes "-" but not "+".
template <class T>
bool ParseWhole(std::string_view s, T& out) {
  if constexpr (std::is_signed_v<T>) {
    // Example: "+12" becomes "12" and parses; "+-5" keeps its "+" and fails, as does a lone "+".
    // Unsigned types skip this step, so "+7" is refused for them.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  }
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // Trailing text such as "12x", or a value outside the type's range, rejects the answer.
  return ec == std::errc() && end == s.data() + s.size();
}

Verdict Convert(const std::string& answer, bool& dest) {
  // Compared after text::Lower against four lower-case words; any other answer is refused.
  const std::string lower = sdk::text::Lower(answer);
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
  // Parsed into a local, so a refused answer leaves dest as it was.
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
  // The same sign rule as ParseWhole; exponent forms such as "1e3" parse, and trailing text is
  // refused.
  if (ec != std::errc() || end != s.data() + s.size()) {
    return Rejection{Reason::NotFloat, "input is not a floating point number"};
  }
  dest = value;
  return std::nullopt;
}

Verdict Convert(const std::string& answer, std::string& dest) {
  // The answer has already been trimmed by ReadLine.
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
  // Example: 1500000 gives "1.5e+06", exponent 6, kept; 0.0001 gives "1e-04", exponent -4, so the
  // fixed form "0.0001" is returned instead.
  int exponent = std::stoi(std::string(text.substr(e + 1)));
  if (exponent < -4 || exponent >= 6) return std::string(text);
  auto fixed = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return std::string(buf, fixed.ptr - buf);
}

// An empty answer keeps the default unless one is required.
template <class T>
Verdict Judge(const PromptOptions& options, const std::string& answer, T& dest) {
  if (answer.empty()) return options.Required ? Verdict(kEmpty) : std::nullopt;
  // ValidateFunc never sees an empty answer.
  if (options.ValidateFunc) {
    if (auto invalid = options.ValidateFunc(answer))
      return Rejection{Reason::Other, invalid->message};
  }
  return Convert(answer, dest);
}

}  // namespace

Prompt::Prompt(std::string message, PromptOptions options, PromptStreams io)
    : message_(std::move(message)), options_(std::move(options)), io_(io) {}

// Every overload funnels into one template, where the destination's type chooses the Convert and
// Shown overloads.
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
      // A required bool shows both letters in lower case; otherwise the capital marks the current
      // value, for example " [Y/n]" when dest is true.
      text += options_.Required ? " [y/n]" : dest ? " [Y/n]" : " [y/N]";
    } else if (!options_.Required) {
      // Example: " (42)"; a required non-bool question shows no default.
      text += fmt::format(" ({})", Shown(dest));
    }
  }
  for (;;) {
    auto answer = AskLine(io_, text, options_.HideInput);
    // A read failure, such as end of input, ends the question whether or not NoLoop is set.
    if (!answer) return answer.error();
    Verdict verdict = Judge(options_, *answer, dest);
    if (!verdict) return std::nullopt;
    // The untranslated message is returned, not the hint.
    if (options_.NoLoop) return Error{verdict->message};
    // No flush here; the next question's std::flush sends the hint out.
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
    // Example: choices {a, b, a} with dest "a" show " (3)"; a dest that matches no choice shows "
    // ()".
    auto current = std::find(choices_.rbegin(), choices_.rend(), dest);
    // The last equal entry, numbered from 1.
    text += current == choices_.rend() ? " ()" : fmt::format(" ({})", choices_.rend() - current);
  }
  // Built once before the loop and shown for every kind of failure.
  const std::string hint = i18n::T("Please enter a number between 1 to {{.Count}}.",
                                   {{"Count", std::to_string(choices_.size())}});
  for (;;) {
    auto answer = AskLine(io_, text, options_.HideInput);
    if (!answer) return answer.error();
    std::string failure;
    std::int64_t number = 0;
    if (answer->empty()) {
      // An empty answer leaves dest unchanged, even when it is not one of the choices.
      if (!options_.Required) return std::nullopt;
      failure = kEmpty.message;
    } else if (!ParseWhole(*answer, number)) {
      failure = kNotNumber.message;
    } else if (number < 1 || number > static_cast<std::int64_t>(choices_.size())) {
      // Example: with three choices, "0" and "4" fail here.
      failure = "input is out of range";
    } else {
      // Turns the 1-based number into a vector index.
      dest = choices_[number - 1];
      return std::nullopt;
    }
    if (options_.NoLoop) return Error{failure};
    io_.out << FailureColor(hint, io_.outStream) << "\n";
  }
}

}  // namespace sdk::terminal
