#include "sdk/terminal/ui.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <utility>

#include "sdk/i18n/i18n.h"
#include "sdk/terminal/color.h"

namespace sdk::terminal {

UI::UI(std::istream& in, std::ostream& out, std::ostream& err, bool inputIsTerminal)
    : io_{in, out, inputIsTerminal}, err_(err) {}

void UI::say(const std::string& text) { io_.out << text << "\n"; }

void UI::warn(const std::string& text) { io_.out << WarningColor(text) << "\n"; }

void UI::failed(const std::string& text) {
  // Keep the order of the two streams when both go to one console.
  io_.out.flush();
  err_ << FailureColor(i18n::T("FAILED")) << "\n" << text << "\n\n" << std::flush;
}

void UI::Ok() { io_.out << SuccessColor(i18n::T("OK")) << "\n"; }

Expected<std::string> UI::ask(std::string message, bool hidden) {
  std::string answer;
  PromptOptions options{.HideInput = hidden, .HideDefault = true, .NoLoop = true};
  if (auto err = Prompt(std::move(message), std::move(options)).Resolve(answer)) return *err;
  return answer;
}

Expected<bool> UI::confirm(bool defaultAnswer, std::string message) {
  bool answer = defaultAnswer;
  PromptOptions options{.HideDefault = true, .NoLoop = true};
  if (auto err = Prompt(std::move(message), std::move(options)).Resolve(answer)) return *err;
  return answer;
}

Expected<int> UI::selectOne(const std::vector<std::string>& choices, std::string message) {
  std::string chosen;
  PromptOptions options{.HideDefault = true};
  if (auto err = ChoicesPrompt(std::move(message), choices, std::move(options)).Resolve(chosen)) {
    return *err;
  }
  auto found = std::find(choices.begin(), choices.end(), chosen);
  if (found == choices.end()) return -1;
  return static_cast<int>(found - choices.begin());
}

terminal::Prompt UI::Prompt(std::string message, PromptOptions options) {
  return terminal::Prompt(std::move(message), std::move(options), io_);
}

terminal::ChoicesPrompt UI::ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                          PromptOptions options) {
  return terminal::ChoicesPrompt(std::move(message), std::move(choices), std::move(options), io_);
}

terminal::Table UI::Table(std::vector<std::string> headers) {
  return terminal::Table(io_.out, std::move(headers));
}

std::ostream& UI::Writer() { return io_.out; }

UI NewStdUI() {
  static const bool colorsDecided = [] {
    InitColorSwitch(isatty(STDOUT_FILENO) == 1);
    return true;
  }();
  (void)colorsDecided;
  return UI(std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) == 1);
}

}  // namespace sdk::terminal
