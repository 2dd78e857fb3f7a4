/*
 * Gathers the streams a command talks through: ordinary output, notes and failures on the error
 * stream, and the streams its questions use. Each write to the error stream first flushes standard
 * output, so the two streams keep their order on a shared console. The ask, confirm and selectOne
 * helpers build their questions through this UI's Prompt and ChoicesPrompt factories, with
 * defaults hidden. NewStdUI decides the colour switch once per process and picks the process
 * streams.
 */
#include "sdk/terminal/ui.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include <fmt/format.h>

#include "sdk/i18n/i18n.h"
#include "sdk/platform/console.h"
#include "sdk/terminal/color.h"
#include "sdk/terminal/controls.h"
#include "sdk/terminal/outcome.h"

namespace sdk::terminal {

// Questions share `out`, and their colours follow standard output's switch.
UI::UI(std::istream& in, std::ostream& out, std::ostream& err, bool inputIsTerminal)
    : UI(PromptStreams{in, out, inputIsTerminal}, out, err) {}

UI::UI(PromptStreams prompts, std::ostream& out, std::ostream& err)
    : io_(prompts), out_(out), err_(err) {}

std::string FormatMessageArgs(std::string_view message,
                              std::initializer_list<text::PrintfArgument> args) {
  try {
    return text::Sprintf(message, args);
  } catch (const fmt::format_error&) {
    return std::string(message);  // a format that does not fit its arguments is shown as is
  }
}

void UI::say(std::string_view text) { out_ << text << "\n"; }

void UI::warn(const std::string& text) { out_ << WarningColor(text) << "\n"; }

void UI::note(const std::string& text) {
  out_.flush();
  err_ << text << "\n" << std::flush;
}

void UI::failed(const std::string& text) {
  // Recorded so that StrictExitStatus later turns a zero status into 1.
  ReportFailure();
  // Keep the order of the two streams when both go to one console.
  out_.flush();
  err_ << FailureColor(i18n::T("FAILED"), Stream::Err)
       << "\n"
       // Failure texts carry servers' words whole, and so are escaped whole.
       << EscapeControls(text) << "\n\n"
       << std::flush;
}

void UI::failedUsage(const std::string& text) {
  failed(text);
  // Called after failed, so the usage error replaces the failure just recorded, and a strict
  // status becomes 2.
  ReportUsageError();
}

void UI::Note(std::string_view text) {
  out_.flush();
  err_ << text << "\n" << std::flush;
}

void UI::Ok() { out_ << SuccessColor(i18n::T("OK")) << "\n"; }

Expected<std::string> UI::ask(std::string message, bool hidden) {
  std::string answer;
  // An empty answer is accepted and yields an empty string.
  PromptOptions options{.HideInput = hidden, .HideDefault = true, .NoLoop = true};
  // This Prompt is the member factory, which flushes standard output and uses io_.
  if (auto err = Prompt(std::move(message), std::move(options)).Resolve(answer)) return *err;
  return answer;
}

Expected<bool> UI::confirm(bool defaultAnswer, std::string message) {
  bool answer = defaultAnswer;
  // HideDefault drops the [y/N] marker, so the person does not see the default that an empty
  // answer returns.
  PromptOptions options{.HideDefault = true, .NoLoop = true};
  if (auto err = Prompt(std::move(message), std::move(options)).Resolve(answer)) return *err;
  return answer;
}

Expected<int> UI::selectOne(const std::vector<std::string>& choices, std::string message) {
  std::string chosen;
  // NoLoop stays off, so invalid numbers are asked for again.
  PromptOptions options{.HideDefault = true};
  if (auto err = ChoicesPrompt(std::move(message), choices, std::move(options)).Resolve(chosen)) {
    return *err;
  }
  auto found = std::find(choices.begin(), choices.end(), chosen);
  // An empty answer leaves chosen empty, which gives -1 unless some choice is empty; a duplicate
  // entry maps to its first index.
  if (found == choices.end()) return -1;
  return static_cast<int>(found - choices.begin());
}

// What was printed shows before a question asked on another stream.
terminal::Prompt UI::Prompt(std::string message, PromptOptions options) {
  out_.flush();
  return terminal::Prompt(std::move(message), std::move(options), io_);
}

terminal::ChoicesPrompt UI::ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                          PromptOptions options) {
  out_.flush();
  return terminal::ChoicesPrompt(std::move(message), std::move(choices), std::move(options), io_);
}

terminal::Table UI::Table(std::vector<std::string> headers) {
  return terminal::Table(out_, std::move(headers));
}

std::ostream& UI::Writer() { return out_; }

UI NewStdUI() {
  using platform::StdStream;
  const bool inputIsTerminal = platform::IsTerminal(StdStream::In);
  const bool outputIsTerminal = platform::IsTerminal(StdStream::Out);
  // A function-local static runs InitColorSwitch on the first call only, so later calls keep any
  // SetColorsEnabled changes.
  static const bool colorsDecided = [] {
    InitColorSwitch(platform::RendersColors(StdStream::Out),
                    platform::RendersColors(StdStream::Err));
    return true;
  }();
  (void)colorsDecided;
  // With standard input a terminal but standard output redirected, questions go to standard error,
  // which keeps them out of the captured output; their colours follow that stream's switch.
  if (inputIsTerminal && !outputIsTerminal) {
    return UI(PromptStreams{std::cin, std::cerr, true, Stream::Err}, std::cout, std::cerr);
  }
  return UI(std::cin, std::cout, std::cerr, inputIsTerminal);
}

}  // namespace sdk::terminal
