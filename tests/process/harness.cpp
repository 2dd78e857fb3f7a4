#include "process/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_orvel {
namespace fs = std::filesystem;

namespace {
constexpr std::chrono::seconds kTimeLimit{30};
}  // namespace

TempHome::TempHome() {
  std::string tmpl = (fs::temp_directory_path() / "orvel-test-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
  fs::create_directories(root_ / "home");
  const char* path = std::getenv("PATH");
  env = {{"PATH", path ? path : "/usr/bin:/bin"},
         {"HOME", (root_ / "home").string()},
         {"HOXA_CONFIG_HOME", HostConfigDir().string()},
         {"TARNIX_HOME", TarnixDir().string()},
         {"LANG", "C"}};
}

TempHome::~TempHome() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

namespace {

void WriteJson(const fs::path& path, const nlohmann::json& value) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << value.dump(2);
}

}  // namespace

void TempHome::WriteHostConfig(const nlohmann::json& config) const {
  WriteJson(HostConfigFile(), config);
}
void TempHome::WriteSettings(const nlohmann::json& settings) const {
  WriteJson(SettingsFile(), settings);
}
void TempHome::WriteTarnix(const nlohmann::json& tarnix, const nlohmann::json& config) const {
  WriteJson(TarnixDir() / "tarnix.json", tarnix);
  WriteJson(TarnixDir() / "config.json", config);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env, const std::string& input) {
  signal(SIGPIPE, SIG_IGN);  // a child that exits before reading its input must not kill us
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
    posix_spawn_file_actions_addclose(&actions, fd);
  }
  std::vector<std::string> argStore{program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (const auto& [k, v] : env) envStore.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (rc != 0) throw std::runtime_error("cannot start " + program);

  // Feed standard input and drain both outputs together, so no pipe fills up and blocks.
  ProcessResult result;
  std::size_t written = 0;
  int inFd = in[1];
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  } else {
    fcntl(inFd, F_SETFL, O_NONBLOCK);
  }
  int readFds[2] = {out[0], err[0]};
  std::string* sinks[2] = {&result.out, &result.err};
  // A child that runs past the limit is killed, so a hanging command fails its test instead of
  // stopping the suite.
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  bool killed = false;
  while (readFds[0] >= 0 || readFds[1] >= 0) {
    pollfd fds[3] = {{readFds[0], POLLIN, 0}, {readFds[1], POLLIN, 0}, {inFd, POLLOUT, 0}};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 && !killed) {
      kill(pid, SIGKILL);
      killed = true;
      result.err += "[killed after " + std::to_string(kTimeLimit.count()) + " s]";
    }
    poll(fds, 3, killed ? -1 : static_cast<int>(left.count()));
    char buf[8192];
    for (int i = 0; i < 2; ++i) {
      if (readFds[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(readFds[i], buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, n);
      } else {
        close(readFds[i]);
        readFds[i] = -1;
      }
    }
    if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += n;
      if (n <= 0 || written == input.size()) {
        close(inFd);
        inFd = -1;
      }
    }
  }
  if (inFd >= 0) close(inFd);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

ProcessResult RunOrvel(const TempHome& home, const std::vector<std::string>& args,
                       const std::string& input) {
  return Run(ORVEL_BINARY, args, home.env, input);
}

}  // namespace testing_orvel
