// A real terminal for tests: a shell with job control in a detached tmux session, driven by
// keystrokes and read back as the screen a person would see.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "process/harness.h"

namespace testing_orvel {

class TerminalSession {
 public:
  // Starts bash in a 200x50 terminal with `home`'s environment. Started() is false, and
  // StartError() says why (naming the package when tmux is missing), when it could not start.
  explicit TerminalSession(const TempHome& home);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool Started() const { return error_.empty(); }
  const std::string& StartError() const { return error_; }

  // Types `text` literally, then Enter.
  void TypeLine(const std::string& text) const;
  // Named keys such as "C-c", "C-z", "Enter".
  void Press(const std::string& key) const;

  // The visible screen; `withColors` keeps the escape sequences of coloured text.
  std::string Screen(bool withColors = false) const;
  // Waits up to a few seconds until the screen shows `text`; returns the screen either way.
  std::string WaitFor(const std::string& text, bool withColors = false) const;

 private:
  ProcessResult tmux(std::vector<std::string> args) const;

  std::string socket_;
  std::map<std::string, std::string> env_;
  std::string error_;
};

}  // namespace testing_orvel
