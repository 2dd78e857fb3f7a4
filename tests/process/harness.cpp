/*
 * Runs the plug-in and installed helper programs as child processes for the process tests.
 * TempHome creates a throwaway directory tree and the whole environment a child will see, and its
 * Write helpers place JSON configuration files in that tree. Run spawns a program with that
 * environment, feeds it standard input and drains both outputs together under a time limit.
 * RunOrvel and StartOrvel pick the plug-in executable, either directly or through an optional
 * launcher. Daemon starts an installed server and waits until its port accepts connections.
 * FreePort, ShownPath and LongLivedBearerToken give tests a port, a path as the child shows it,
 * and an authorization header.
 */
#include "process/harness.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "rcapi/server.h"

namespace testing_orvel {
namespace fs = std::filesystem;

namespace {
// The wall time one Run may take before its child is killed with SIGKILL.
constexpr std::chrono::seconds kTimeLimit{30};

// The argument and environment arrays of a spawned program; they point into this object.
struct SpawnArrays {
  // All strings are inserted before any pointer is taken, because a growing vector may move its
  // strings and leave argv pointing at freed memory. The object must stay in place while
  // posix_spawn reads the arrays.
  SpawnArrays(const std::string& program, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env)
      : argStore{program} {
    argStore.insert(argStore.end(), args.begin(), args.end());
    for (auto& a : argStore) argv.push_back(a.data());
    // posix_spawn needs both arrays to end with a null pointer.
    argv.push_back(nullptr);
    // Entries come out as "KEY=value" in the map's key order. Nothing from the test process's own
    // environment is added.
    for (const auto& [k, v] : env) envStore.push_back(k + "=" + v);
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  std::vector<std::string> argStore, envStore;
  std::vector<char*> argv, envp;
};
}  // namespace

TempHome::TempHome() {
  // mkdtemp rewrites the trailing XXXXXX in place, which is why the string's own buffer is passed.
  std::string tmpl = (fs::temp_directory_path() / "orvel-test-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
  fs::create_directories(root_ / "home");
  const char* path = std::getenv("PATH");
  // This map is the child's entire environment: PATH is copied or given a fallback, and LANG=C
  // keeps the system locale out of the output.
  env = {{"PATH", path ? path : "/usr/bin:/bin"},
         {"HOME", (root_ / "home").string()},
         {"HOXA_CONFIG_HOME", HostConfigDir().string()},
         {"TARNIX_HOME", TarnixDir().string()},
         {"LANG", "C"}};
  // Windows finds the user's home this way (the launcher's drive Z: is the root here).
  if (const char* launcher = std::getenv("ORVEL_TEST_LAUNCHER"); launcher && *launcher) {
    env["HOMEDRIVE"] = "Z:";
    env["HOMEPATH"] = (root_ / "home").string();
  }
}

// The error_code overload keeps a failed cleanup from throwing out of the destructor.
TempHome::~TempHome() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

namespace {

void WriteJson(const fs::path& path, const nlohmann::json& value) {
  // Parent directories are created first, so a write works into a fresh TempHome.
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
  // Writes two files into TarnixDir, one from each argument.
  WriteJson(TarnixDir() / "tarnix.json", tarnix);
  WriteJson(TarnixDir() / "config.json", config);
}

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps the bytes unchanged. A missing file yields an empty string.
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
  // The child closes all six original pipe ends after the dup2 steps, keeping only descriptors 0
  // to 2. If it kept in[1], its standard input would never reach end-of-file.
  for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
    posix_spawn_file_actions_addclose(&actions, fd);
  }
  SpawnArrays arrays(program, args, env);

  pid_t pid = 0;
  int rc =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, arrays.argv.data(), arrays.envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes the ends the child uses. With out[1] or err[1] still open here, read would
  // never return 0 and the loop below would not end.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (rc != 0) throw std::runtime_error("cannot start " + program);

  // Feed standard input and drain both outputs together, so no pipe fills up and blocks.
  ProcessResult result;
  std::size_t written = 0;
  int inFd = in[1];
  // Closing at once gives the child end-of-file on its first read of standard input.
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  } else {
    // Non-blocking writes let a large input go out piece by piece while the outputs are drained,
    // instead of stalling on a full pipe.
    fcntl(inFd, F_SETFL, O_NONBLOCK);
  }
  int readFds[2] = {out[0], err[0]};
  std::string* sinks[2] = {&result.out, &result.err};
  // A child that runs past the limit is killed, so a hanging command fails its test instead of
  // stopping the suite.
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  bool killed = false;
  while (readFds[0] >= 0 || readFds[1] >= 0) {
    // poll ignores entries with a negative descriptor, so closed outputs and finished input simply
    // drop out.
    pollfd fds[3] = {{readFds[0], POLLIN, 0}, {readFds[1], POLLIN, 0}, {inFd, POLLOUT, 0}};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Kills the child only once. After that, poll waits without a timeout until the killed child's
    // pipes reach end-of-file.
    if (left.count() <= 0 && !killed) {
      kill(pid, SIGKILL);
      killed = true;
      result.err += "[killed after " + std::to_string(kTimeLimit.count()) + " s]";
    }
    // The timeout is the time left in milliseconds, e.g. 30000 at the start with the 30-second
    // limit.
    poll(fds, 3, killed ? -1 : static_cast<int>(left.count()));
    char buf[8192];
    for (int i = 0; i < 2; ++i) {
      // POLLHUP and POLLERR count as readable, so the remaining data is read and a later read of 0
      // closes the stream.
      if (readFds[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(readFds[i], buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, n);
      } else {
        // A read of 0 (end-of-file) or a failed read both retire this stream.
        close(readFds[i]);
        readFds[i] = -1;
      }
    }
    if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      // A partial write advances `written`. Because SIGPIPE is ignored, writing to a child that
      // has exited fails here instead of killing the test.
      ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += n;
      if (n <= 0 || written == input.size()) {
        close(inFd);
        inFd = -1;
      }
    }
  }
  // Input can still be open if both outputs closed before all of it was written.
  if (inFd >= 0) close(inFd);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal reports 128 plus the signal number, e.g. 137 for SIGKILL (9), as a
  // shell shows it.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

namespace {

sockaddr_in Loopback(int port) {
  // With port 0, bind picks a free port, which FreePort relies on.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return addr;
}

// True only when something on the loopback address accepts a TCP connection on the port.
bool Accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr = Loopback(port);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

std::string NotInstalled(const std::string& program, const std::string& package) {
  return program + " is not installed: the tests need the Debian package " + package +
         " (scripts/setup.sh installs it)";
}

// `program` as found in PATH or the system directories daemons are installed in.
std::optional<fs::path> FindProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = std::string(path ? path : "") + ":/usr/sbin:/usr/bin:/sbin:/bin";
  // Walks the colon-separated list. An empty entry, as in "/a::/b", has end equal to start and is
  // skipped, and the first executable match wins.
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

int FreePort() {
  // Binds to port 0 and reads back the port the system assigned. The socket is closed before
  // returning, so the port is only known to be free at that moment.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr = Loopback(0);
  socklen_t size = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
    close(fd);
    throw std::runtime_error("no free port");
  }
  close(fd);
  return ntohs(addr.sin_port);
}

Daemon::~Daemon() {
  // pid_ is not positive when the daemon never started or already ended during Start, so there is
  // nothing to stop.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::optional<std::string> Daemon::Start(const std::string& program, const std::string& package,
                                         const std::vector<std::string>& args, int port,
                                         const fs::path& log, const fs::path& dir) {
  // Returns nullopt once the port accepts connections, or else an error text that includes the
  // log's contents.
  auto found = FindProgram(program);
  if (!found) return NotInstalled(program, package);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The addchdir step is a glibc extension to posix_spawn.
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    // Standard output and standard error each open the log with O_APPEND, so their writes are
    // added at the end instead of overwriting each other.
    posix_spawn_file_actions_addopen(&actions, fd, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
  }
  std::vector<std::string> argStore{found->string()};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Unlike Run, the daemon inherits the test process's environment.
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return "cannot start " + found->string();
  pid_ = pid;
  // Probes the port every 20 ms for up to 10 seconds.
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       std::chrono::steady_clock::now() < deadline;) {
    if (Accepts(port)) return std::nullopt;
    // Reaps a daemon that has already exited and clears pid_, so the destructor does not signal a
    // pid that may be reused.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return program + " ended at start:\n" + ReadFile(log);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // On timeout, pid_ stays set, so the destructor still terminates the daemon.
  return program + " does not accept connections on port " + std::to_string(port) + ":\n" +
         ReadFile(log);
}

ProcessResult RunInstalled(const std::string& program, const std::string& package,
                           const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env) {
  auto found = FindProgram(program);
  // Status 127 is what a shell reports for a command it cannot find. The message names the package
  // to install.
  if (!found) return {.status = 127, .out = "", .err = NotInstalled(program, package)};
  return Run(found->string(), args, env);
}

ProcessResult RunKubectl(const TempHome& home, const std::vector<std::string>& args) {
  return RunInstalled("kubectl", "kubernetes-client", args, home.env);
}

namespace {

// ORVEL_TEST_LAUNCHER (scripts/wine.sh, say) runs another build of the executable,
// ORVEL_TEST_EXE, in place of this one: the program to start and the arguments before `args`.
std::pair<std::string, std::vector<std::string>> OrvelCommand(
    const std::vector<std::string>& args) {
  // Without a launcher, runs ORVEL_BINARY with `args`. With one, runs the launcher with
  // ORVEL_TEST_EXE as its first argument, followed by `args`.
  const char* launcher = std::getenv("ORVEL_TEST_LAUNCHER");
  const char* exe = std::getenv("ORVEL_TEST_EXE");
  if (launcher == nullptr || *launcher == '\0') return {ORVEL_BINARY, args};
  if (exe == nullptr || *exe == '\0') throw std::runtime_error("ORVEL_TEST_EXE is not set");
  std::vector<std::string> all{exe};
  all.insert(all.end(), args.begin(), args.end());
  return {launcher, all};
}

}  // namespace

std::string ShownPath(const fs::path& path) {
  const char* launcher = std::getenv("ORVEL_TEST_LAUNCHER");
  // Without a launcher, the path is shown as it is. Under a launcher, it is shown on drive Z: with
  // backslashes, e.g. /tmp/a/trace.log becomes Z:\tmp\a\trace.log.
  if (launcher == nullptr || *launcher == '\0') return path.string();
  std::string shown = "Z:" + path.string();
  std::replace(shown.begin(), shown.end(), '/', '\\');
  return shown;
}

ProcessResult RunOrvel(const TempHome& home, const std::vector<std::string>& args,
                       const std::string& input) {
  auto [program, all] = OrvelCommand(args);
  // Uses the home's environment, so every setting comes from TempHome.
  return Run(program, all, home.env, input);
}

// Starts the plug-in with all three standard streams on /dev/null and returns without waiting. The
// caller owns the pid and must kill and reap it.
pid_t StartOrvel(const TempHome& home, const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
  }
  auto [program, all] = OrvelCommand(args);
  SpawnArrays arrays(program, all, home.env);
  pid_t pid = -1;
  int rc =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, arrays.argv.data(), arrays.envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + program);
  return pid;
}

// Prefixes "Bearer " to the token rcapi::MakeJWT builds from a payload holding only a fixed exp
// claim.
std::string LongLivedBearerToken() { return "Bearer " + rcapi::MakeJWT(R"({"exp":4102444800})"); }

}  // namespace testing_orvel
