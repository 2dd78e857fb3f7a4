#include "process/tmux.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace testing_orvel {
namespace {

constexpr const char* kTmux = "/usr/bin/tmux";

}  // namespace

TerminalSession::TerminalSession(const TempHome& home)
    : socket_((home.root() / "tmux.sock").string()), env_(home.env) {
  if (!std::filesystem::exists(kTmux)) {
    error_ = "tmux is not installed: install the Debian package tmux (scripts/setup.sh does)";
    return;
  }
  auto r = tmux({"new-session", "-d", "-x", "200", "-y", "50", "bash --norc --noprofile"});
  if (r.status != 0) {
    error_ = "tmux did not start: " + r.err;
    return;
  }
  WaitFor("bash-");  // the shell's own prompt: it is ready for keystrokes
}

TerminalSession::~TerminalSession() {
  if (Started()) tmux({"kill-server"});
}

ProcessResult TerminalSession::tmux(std::vector<std::string> args) const {
  // -u: the terminal speaks UTF-8 whatever the locale; -f: none of the machine's settings.
  args.insert(args.begin(), {"-u", "-f", "/dev/null", "-S", socket_});
  return Run(kTmux, args, env_);
}

void TerminalSession::TypeLine(const std::string& text) const {
  tmux({"send-keys", "-l", text});
  Press("Enter");
}

void TerminalSession::Press(const std::string& key) const { tmux({"send-keys", key}); }

std::string TerminalSession::Screen(bool withColors) const {
  std::vector<std::string> args{"capture-pane", "-p", "-J"};
  if (withColors) args.push_back("-e");
  return tmux(args).out;
}

std::string TerminalSession::WaitFor(const std::string& text, bool withColors) const {
  using namespace std::chrono_literals;
  std::string screen;
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
    screen = Screen(withColors);
    if (screen.find(text) != std::string::npos) break;
  }
  return screen;
}

}  // namespace testing_orvel
