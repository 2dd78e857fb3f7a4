// A stand-in for the host CLI: it learns the plug-in's commands through the metadata
// handshake and runs "hostcli ov COMMAND ARGS..." by starting the plug-in with
// "COMMAND ARGS...", as the real host does. The plug-in is $HOSTCLI_PLUGIN, else the
// "orvel" beside this executable.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

std::string PluginPath() {
  if (const char* p = std::getenv("HOSTCLI_PLUGIN"); p != nullptr && *p != '\0') return p;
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

void PrintHelp(const nlohmann::json& meta) {
  std::cout << "NAME:\n   hostcli - stand-in host for command-line plug-ins\n\n"
               "USAGE:\n   hostcli NAMESPACE COMMAND [arguments...]\n\n";
  for (const auto& ns : meta["Namespaces"]) {
    std::cout << ns["Name"].get<std::string>() << ":  " << ns["Description"].get<std::string>()
              << "\n";
    std::size_t width = 0;
    for (const auto& c : meta["Commands"])
      width = std::max(width, c["Name"].get<std::string>().size());
    for (const auto& c : meta["Commands"]) {
      if (c["Namespace"] != ns["Name"]) continue;
      std::string name = c["Name"];
      std::cout << "   " << name << std::string(width - name.size() + 3, ' ')
                << c["Description"].get<std::string>() << "\n";
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string plugin = PluginPath();
  std::string text;
  if (!FetchMetadata(plugin, text)) {
    std::cerr << "hostcli: the plug-in " << plugin << " did not answer the metadata request\n";
    return 1;
  }
  auto meta = nlohmann::json::parse(text, nullptr, false);
  if (meta.is_discarded() || !meta.contains("Commands")) {
    std::cerr << "hostcli: the plug-in sent invalid metadata\n";
    return 1;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "help") {
    PrintHelp(meta);
    return 0;
  }
  bool known = false;
  for (const auto& ns : meta["Namespaces"]) known = known || ns["Name"] == args[0];
  if (!known) {
    std::cerr << "hostcli: '" << args[0] << "' is not a registered namespace\n";
    return 1;
  }
  // "hostcli ov" alone asks the plug-in for its own help.
  std::vector<char*> pargv{plugin.data()};
  for (std::size_t i = 1; i < args.size(); ++i) pargv.push_back(args[i].data());
  pargv.push_back(nullptr);
  execv(plugin.c_str(), pargv.data());
  std::cerr << "hostcli: cannot start " << plugin << "\n";
  return 1;
}
