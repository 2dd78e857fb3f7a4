// Runs the real orvel executable in a throwaway home and captures what it prints.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_orvel {

struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

// A temporary directory holding the host configuration (HOXA_CONFIG_HOME), the private
// platform configuration (TARNIX_HOME) and the user's home (HOME); removed at the end.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path HostConfigDir() const { return root_ / "hoxa"; }
  std::filesystem::path HostConfigFile() const { return HostConfigDir() / "config.json"; }
  std::filesystem::path SettingsFile() const {
    return HostConfigDir() / "plugins" / "orvel" / "config.json";
  }
  std::filesystem::path TarnixDir() const { return root_ / "tarnix"; }

  void WriteHostConfig(const nlohmann::json& config) const;
  void WriteSettings(const nlohmann::json& settings) const;
  // Writes both private platform files ("tarnix.json" and "config.json").
  void WriteTarnix(const nlohmann::json& tarnix, const nlohmann::json& config) const;

  // Environment of a run: the machine's PATH plus the three directories, plus `extra`.
  std::map<std::string, std::string> env;

 private:
  std::filesystem::path root_;
};

std::string ReadFile(const std::filesystem::path& path);

// `path` as the executable under test names it in its messages: through a launcher (Wine), on
// the drive Z: that stands for the root, with backslashes.
std::string ShownPath(const std::filesystem::path& path);

// A port on 127.0.0.1 that was free a moment ago, for a server that takes its port as an
// argument.
int FreePort();

// A server program from a Debian package (nghttpx, tinyproxy), run for one test and ended when
// this object goes.
class Daemon {
 public:
  Daemon() = default;
  ~Daemon();
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;

  // Starts `program` with `args` in `dir` (this process's when empty), its output going to
  // `log`, and waits until it accepts connections on 127.0.0.1:`port`. The error text names
  // `package` when the program is not installed, and quotes the log when it does not come up.
  std::optional<std::string> Start(const std::string& program, const std::string& package,
                                   const std::vector<std::string>& args, int port,
                                   const std::filesystem::path& log,
                                   const std::filesystem::path& dir = {});

 private:
  int pid_ = -1;
};

// Runs `program` with `args`, the environment `env` and `input` on standard input. A program
// still running after 30 seconds is killed (status 128 + 9).
ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env, const std::string& input = "");

// Runs `program` from the Debian `package`; when it is not installed, the result has status 127
// and an error text naming the package.
ProcessResult RunInstalled(const std::string& program, const std::string& package,
                           const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env);

// Runs kubectl (Debian kubernetes-client) in `home`, its kubeconfig being $KUBECONFIG there.
ProcessResult RunKubectl(const TempHome& home, const std::vector<std::string>& args);

// Runs the orvel executable in `home`.
ProcessResult RunOrvel(const TempHome& home, const std::vector<std::string>& args,
                       const std::string& input = "");

// Starts the orvel executable in `home` with standard input and output on /dev/null and
// returns at once; the caller waits for it or kills it.
pid_t StartOrvel(const TempHome& home, const std::vector<std::string>& args);

// The user agent of the plug-in's requests.
inline constexpr const char* kUserAgent = "Hoxa CLI orvel plugin 1.0.0 (1905130650)";

// "Bearer " and an IAM token that expires in 2100.
std::string LongLivedBearerToken();

}  // namespace testing_orvel
