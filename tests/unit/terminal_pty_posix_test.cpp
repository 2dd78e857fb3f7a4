// Hidden answers on a real terminal: a child process asks for a password on a pseudo-terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "sdk/terminal/ui.h"

namespace {

using namespace std::chrono_literals;

// Forks a child on a new pseudo-terminal. The child asks for a password through the standard UI
// and exits 0 only if it reads s3cret. The parent keeps the master side to type and to read the
// screen, and the slave side to inspect the echo flag.
class PasswordChild {
 public:
  PasswordChild() {
    // If no pseudo-terminal can be opened, pid_ stays -1 and Started reports false.
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    std::fflush(stdout);  // the child must not repeat the parent's pending output
    pid_ = fork();
    if (pid_ == 0) {
      // The child gets its own session, and the slave side becomes all three of its standard
      // streams.
      setsid();
      dup2(slave_, STDIN_FILENO);
      dup2(slave_, STDOUT_FILENO);
      dup2(slave_, STDERR_FILENO);
      close(master_);
      auto ui = sdk::terminal::NewStdUI();
      auto answer = ui.AskForPassword("Password");
      // _exit ends the forked copy without running the test process's destructors or atexit
      // handlers.
      _exit(answer && *answer == "s3cret" ? 0 : 1);
    }
  }

  ~PasswordChild() {
    // A child that was never reaped is killed and waited for, so no process outlives the test.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  bool Started() const { return pid_ > 0; }

  bool Echoes() const {
    termios mode{};
    // The child's UI turns this flag off on the shared terminal while it reads a hidden answer.
    return tcgetattr(slave_, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
  }

  // True once the child is reading with echo off.
  bool WaitUntilSilent() const {
    // Polls every 5 ms for up to 5 s, so a test types only after the child has turned echo off.
    for (auto deadline = std::chrono::steady_clock::now() + 5s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(5ms)) {
      if (!Echoes()) return true;
    }
    return false;
  }

  void Type(const std::string& text) const {
    ASSERT_EQ(write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  void Signal(int signal) const { kill(pid_, signal); }

  // The wait status, or -1 when the child is still running after a few seconds.
  int Wait() {
    for (auto deadline = std::chrono::steady_clock::now() + 5s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(5ms)) {
      int status = 0;
      // WNOHANG keeps the loop polling until the deadline. exited_ tells the destructor the child
      // is already reaped.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return status;
      }
    }
    return -1;
  }

  // Everything the terminal showed so far.
  std::string Screen() const {
    std::string screen;
    char buf[256];
    pollfd p{master_, POLLIN, 0};
    // A zero timeout collects only what is already buffered, so reading the screen never blocks.
    while (poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
      auto n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      screen.append(buf, n);
    }
    return screen;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
};

TEST(HiddenInput, AnswerIsNotEchoedAndEchoComesBack) {
  PasswordChild child;
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitUntilSilent());
  child.Type("s3cret\n");
  int status = child.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child did not receive the answer";
  std::string screen = child.Screen();
  EXPECT_NE(screen.find("Password"), std::string::npos);
  // The prompt must appear while the typed answer must not, and echo must be on again once the
  // child has exited.
  EXPECT_EQ(screen.find("s3cret"), std::string::npos) << screen;
  EXPECT_TRUE(child.Echoes());
}

TEST(HiddenInput, SignalRestoresEchoAndEndsWithStatusTwo) {
  // For each signal, the child must restore echo and exit normally with status 2 instead of dying
  // from the signal.
  for (int signal : {SIGINT, SIGTERM, SIGQUIT, SIGHUP}) {
    SCOPED_TRACE(signal);
    PasswordChild child;
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitUntilSilent());
    child.Signal(signal);
    int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_TRUE(child.Echoes());
  }
}

}  // namespace
