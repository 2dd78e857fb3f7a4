// A stand-in for the host CLI: it learns the plug-in's commands through the metadata
// handshake and runs "HOST ov COMMAND ARGS..." by starting the plug-in with
// "COMMAND ARGS...", as the real host does. It answers to the name it is started under
// (a link named "tarnix" or "hoxa" makes it that host).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

extern char** environ;

namespace {

constexpr const char* kUsage = R"(USAGE:
   {0} help | --help          the plug-in's namespace and commands
   {0} NAMESPACE [COMMAND [ARGUMENTS...]]
                              runs the plug-in with COMMAND ARGUMENTS... (without a command:
                              the plug-in's own help)

The plug-in is the first of: $HOSTCLI_PLUGIN; "plugins/orvel/orvel" in the host
configuration directory ($HOXA_CONFIG_HOME; else ~/.hoxa when it exists; else ~/.verdane,
the home being $HOXA_HOME, $VERDANE_HOME or $HOME), where the real host looks; the "orvel"
beside this executable.
)";

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The host's configuration directory, found as the plug-ins find it.
std::filesystem::path ConfigDir() {
  if (std::string dir = Env("HOXA_CONFIG_HOME"); !dir.empty()) return dir;
  std::filesystem::path home = Env("HOXA_HOME");
  if (home.empty()) home = Env("VERDANE_HOME");
  if (home.empty()) home = Env("HOME");
  return std::filesystem::exists(home / ".hoxa") ? home / ".hoxa" : home / ".verdane";
}

std::string PluginPath() {
  if (std::string path = Env("HOSTCLI_PLUGIN"); !path.empty()) return path;
  auto installed = ConfigDir() / "plugins" / "orvel" / "orvel";
  if (access(installed.c_str(), X_OK) == 0) return installed.string();
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "orvel").string();
}

// Runs "PLUGIN SendMetadata" and returns its standard output.
bool FetchMetadata(const std::string& plugin, std::string& out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv{const_cast<char*>(plugin.c_str()), const_cast<char*>("SendMetadata"),
                          nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, plugin.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The host's own usage, then the namespaces and commands the plug-in announced (none when it
// did not answer).
void PrintHelp(const std::string& name, const nlohmann::json& meta) {
  std::cout << "NAME:\n   " << name << " - stand-in host for command-line plug-ins\n\n"
            << fmt::format(kUsage, name) << "\n";
  if (!meta.contains("Commands")) return;
  for (const auto& ns : meta["Namespaces"]) {
    std::cout << ns["Name"].get<std::string>() << ":  " << ns["Description"].get<std::string>()
              << "\n";
    std::size_t width = 0;
    for (const auto& c : meta["Commands"])
      width = std::max(width, c["Name"].get<std::string>().size());
    for (const auto& c : meta["Commands"]) {
      if (c["Namespace"] != ns["Name"]) continue;
      std::string command = c["Name"];
      std::cout << "   " << command << std::string(width - command.size() + 3, ' ')
                << c["Description"].get<std::string>() << "\n";
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = std::filesystem::path(argv[0]).filename().string();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string plugin = PluginPath();
  std::string text;
  bool answered = FetchMetadata(plugin, text);
  auto meta = nlohmann::json::parse(text, nullptr, false);
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    PrintHelp(name, meta);
    return 0;
  }
  if (!answered) {
    std::cerr << name << ": the plug-in " << plugin << " did not answer the metadata request\n";
    return 1;
  }
  if (meta.is_discarded() || !meta.contains("Commands")) {
    std::cerr << name << ": the plug-in sent invalid metadata\n";
    return 1;
  }
  bool known = false;
  for (const auto& ns : meta["Namespaces"]) known = known || ns["Name"] == args[0];
  if (!known) {
    std::cerr << name << ": '" << args[0] << "' is not a registered namespace\n";
    return 1;
  }
  // "HOST ov" alone asks the plug-in for its own help.
  std::vector<char*> pargv{plugin.data()};
  for (std::size_t i = 1; i < args.size(); ++i) pargv.push_back(args[i].data());
  pargv.push_back(nullptr);
  execv(plugin.c_str(), pargv.data());
  std::cerr << name << ": cannot start " << plugin << "\n";
  return 1;
}
