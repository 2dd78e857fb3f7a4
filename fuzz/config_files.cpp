// The files read from disk: the host configuration, the plug-in settings and the private
// platform's two files, each given the input as its content.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "plugin/config/config.h"
#include "sdk/configuration/core_config.h"
#include "sdk/plugin/plugin_config.h"

namespace fs = std::filesystem;

namespace {

// The static's initializer runs once per process. mkdtemp replaces the six X's with a unique name,
// and setenv with overwrite 1 points TARNIX_HOME at that directory for every later input.
const fs::path& Dir() {
  static const fs::path dir = [] {
    std::string tmpl = (fs::temp_directory_path() / "orvel-fuzz-XXXXXX").string();
    fs::path made = mkdtemp(tmpl.data());
    setenv("TARNIX_HOME", made.c_str(), 1);
    return made;
  }();
  return dir;
}

// ios::trunc empties the file first, so a short input never keeps the tail of a longer one written
// before it.
void Write(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = Dir() / "config.json";
  Write(file, data, size);
  sdk::configuration::CoreConfig host(file, [](const sdk::Error&) {});
  (void)host.CloudName();
  (void)host.HTTPTimeout();
  (void)host.APIEndpoint();

  // The file is written again before each reader, so every reader starts from the exact input
  // bytes, whatever an earlier one left on disk.
  Write(file, data, size);
  sdk::plugin::PluginConfig settings(file, [](const sdk::Error&) {});
  for (const char* key : {"namespace", "helm-release", "api-url"}) (void)settings.GetString(key);

  Write(file, data, size);
  Write(Dir() / "tarnix.json", data, size);
  // The lookups run only when the result of LoadTarnisConfig tests false.
  if (!orvel::config::LoadTarnisConfig()) {
    for (const char* key : {"access-token", "SSLDisabled", "APIEndpoint", "a.b.c"}) {
      (void)orvel::config::GetTarnisConfigValue(key);
    }
  }
  return 0;
}
