// The one terminal interface of a plug-in: messages, tables and questions on three streams.
#pragma once

#include <initializer_list>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sdk/error.h"
#include "sdk/terminal/controls.h"
#include "sdk/terminal/prompt.h"
#include "sdk/terminal/table.h"
#include "sdk/text/sprintf.h"

namespace sdk::terminal {

// A text argument of a message, most often a server's name for something, with its control
// characters escaped; other arguments as they are.
template <class Arg>
decltype(auto) ShownArgument(const Arg& arg) {
  if constexpr (std::is_convertible_v<const Arg&, std::string_view>) {
    return EscapeControls(arg);
  } else {
    return (arg);
  }
}

// `message` as a printf-style format of `args`; as written when the two do not fit.
std::string FormatMessageArgs(std::string_view message,
                              std::initializer_list<text::PrintfArgument> args);

// With arguments the message is a printf-style format; without, it is shown as written, so a
// "%" in a plain message survives. Text arguments are shown with their controls escaped.
template <class... Args>
std::string FormatMessage(std::string_view message, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return std::string(message);
  } else {
    return FormatMessageArgs(message, {text::ToPrintfArgument(ShownArgument(args))...});
  }
}

class UI {
 public:
  // Questions are asked on `out`.
  UI(std::istream& in, std::ostream& out, std::ostream& err, bool inputIsTerminal);
  // Questions go through `prompts`, which may write to another stream than `out`.
  UI(PromptStreams prompts, std::ostream& out, std::ostream& err);

  template <class... Args>
  void Say(std::string_view message, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
      say(message);  // a whole response body is not copied on its way out
    } else {
      say(FormatMessage(message, args...));
    }
  }
  template <class... Args>
  void Warn(std::string_view message, const Args&... args) {
    warn(FormatMessage(message, args...));
  }
  // A remark on the error stream beside output that must stay exactly as it is (a JSON
  // document a script reads); not a failure.
  template <class... Args>
  void Note(std::string_view message, const Args&... args) {
    note(FormatMessage(message, args...));
  }
  // On the error stream; the caller decides what happens next.
  template <class... Args>
  void Failed(std::string_view message, const Args&... args) {
    failed(FormatMessage(message, args...));
  }
  // A command line the command cannot run with (wrong arguments, a bad option value): shown as
  // `Failed`, and remembered as a usage error for the exit status.
  template <class... Args>
  void FailedUsage(std::string_view message, const Args&... args) {
    failedUsage(FormatMessage(message, args...));
  }
  void Ok();
  // What the command is busy with, on the error stream: output meant for a pipe stays clean.
  void Note(std::string_view text);

  // The answer, possibly empty.
  template <class... Args>
  Expected<std::string> Ask(std::string_view message, const Args&... args) {
    return ask(FormatMessage(message, args...), false);
  }
  template <class... Args>
  Expected<std::string> AskForPassword(std::string_view message, const Args&... args) {
    return ask(FormatMessage(message, args...), true);
  }
  // An empty answer is no.
  template <class... Args>
  Expected<bool> Confirm(std::string_view message, const Args&... args) {
    return confirm(false, FormatMessage(message, args...));
  }
  template <class... Args>
  Expected<bool> ConfirmWithDefault(bool defaultAnswer, std::string_view message,
                                    const Args&... args) {
    return confirm(defaultAnswer, FormatMessage(message, args...));
  }
  // The index of the chosen entry, or -1 for an empty answer.
  template <class... Args>
  Expected<int> SelectOne(const std::vector<std::string>& choices, std::string_view message,
                          const Args&... args) {
    return selectOne(choices, FormatMessage(message, args...));
  }

  // Whether answers are typed at a terminal, rather than piped in by a script.
  bool AnswersAreTyped() const { return io_.inputIsTerminal; }

  terminal::Prompt Prompt(std::string message, PromptOptions options = {});
  terminal::ChoicesPrompt ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                        PromptOptions options = {});
  terminal::Table Table(std::vector<std::string> headers);

  // For output that is not a message: JSON documents, file contents.
  std::ostream& Writer();

 private:
  void say(std::string_view text);
  void warn(const std::string& text);
  void note(const std::string& text);
  void failed(const std::string& text);
  void failedUsage(const std::string& text);
  Expected<std::string> ask(std::string message, bool hidden);
  Expected<bool> confirm(bool defaultAnswer, std::string message);
  Expected<int> selectOne(const std::vector<std::string>& choices, std::string message);

  PromptStreams io_;
  std::ostream& out_;
  std::ostream& err_;
};

// The UI of this process on standard input, output and error. The first call decides whether
// colours are shown on each stream. When the answers are typed at a terminal but the output
// goes elsewhere (a pipe, a file), questions are asked on standard error, where the person
// sees them; piped answers keep questions and echoed answers on standard output.
UI NewStdUI();

}  // namespace sdk::terminal
