/*
 * Resolves environment-driven settings and the configuration directory. FirstEnv takes the first
 * non-empty variable in the order given; NumberSetting and HomeDir build on it; ConfigDir prefers
 * HOXA_CONFIG_HOME, then an existing ".hoxa" under the home, then ".verdane".
 */
#include "sdk/configuration/config_helpers.h"
#include "sdk/files/files.h"

#include <charconv>

namespace sdk::configuration {

namespace fs = std::filesystem;

std::string FirstEnv(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (std::string value = EnvValue(name); !value.empty()) return value;
  }
  return "";
}

std::int64_t NumberSetting(const char* name, std::int64_t builtIn) {
  std::string text = FirstEnv({name});
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Only text that parses entirely counts: "30s" stops at 's' and "" parses nothing, so both fall
  // back to builtIn, as do zero and negatives.
  bool whole = !text.empty() && ec == std::errc() && end == text.data() + text.size();
  return whole && value > 0 ? value : builtIn;
}

fs::path HomeDir() {
  std::string home = FirstEnv({"HOXA_HOME", "VERDANE_HOME"});
  return home.empty() ? UserHomeDir() : files::PathFromUtf8(home);
}

fs::path ConfigDir() {
  if (std::string dir = FirstEnv({"HOXA_CONFIG_HOME"}); !dir.empty())
    return files::PathFromUtf8(dir);
  fs::path home = HomeDir();
  std::error_code ec;
  if (fs::exists(home / ".hoxa", ec)) return home / ".hoxa";
  return home / ".verdane";
}

}  // namespace sdk::configuration
