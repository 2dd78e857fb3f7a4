// Questions on the terminal: one value, or one entry of a numbered list.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "sdk/error.h"
#include "sdk/terminal/color.h"

namespace sdk::terminal {

// The streams a question talks through. `inputIsTerminal` means `in` reads the terminal on
// standard input, whose echo can be switched off for hidden answers. `outStream` names the
// console stream behind `out`, whose colour switch the question follows.
struct PromptStreams {
  std::istream& in;
  std::ostream& out;
  bool inputIsTerminal;
  Stream outStream = Stream::Out;
};

struct PromptOptions {
  bool Required = false;     // an empty answer is refused
  bool HideInput = false;    // the answer is not echoed
  bool HideDefault = false;  // the current value is not shown in the question
  bool NoLoop = false;       // the first failed answer ends the question with its error
  // Runs on every non-empty answer before conversion; its error is a failed answer.
  std::function<Status(const std::string&)> ValidateFunc = nullptr;
};

// A question for one value. The destination's current value is the default for an empty
// answer and is left unchanged unless an answer is accepted.
class Prompt {
 public:
  Prompt(std::string message, PromptOptions options, PromptStreams io);

  Status Resolve(bool& dest);
  Status Resolve(std::int64_t& dest);
  Status Resolve(std::uint64_t& dest);
  Status Resolve(double& dest);
  Status Resolve(std::string& dest);

 private:
  template <class T>
  Status resolve(T& dest);

  std::string message_;
  PromptOptions options_;
  PromptStreams io_;
};

// A numbered list to choose one entry from; the destination receives the chosen text.
class ChoicesPrompt {
 public:
  ChoicesPrompt(std::string message, std::vector<std::string> choices, PromptOptions options,
                PromptStreams io);

  Status Resolve(std::string& dest);

 private:
  std::string message_;
  std::vector<std::string> choices_;
  PromptOptions options_;
  PromptStreams io_;
};

}  // namespace sdk::terminal
