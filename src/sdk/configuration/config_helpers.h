// Where the host keeps its configuration, and the environment variables that move it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "sdk/error.h"

namespace sdk::configuration {

// The environment variable `name` as UTF-8 text; empty when it is not set.
std::string EnvValue(const char* name);

// The value of the first of `names` that is set to a non-empty value; empty when none is.
std::string FirstEnv(std::initializer_list<const char*> names);

// A deployment setting that is a positive whole number: the environment variable `name` when
// it holds one, else `builtIn` (the value the build chose).
std::int64_t NumberSetting(const char* name, std::int64_t builtIn);

// The operating system's idea of the user's home directory: HOME on Linux; on Windows
// HOMEDRIVE followed by HOMEPATH, or USERPROFILE when those are empty. Empty when unset.
std::filesystem::path UserHomeDir();

// The home directory that the system's account records give the user running the process, for
// when the environment names none.
Expected<std::filesystem::path> AccountHomeDir();

// HOXA_HOME, VERDANE_HOME, else the user's home directory.
std::filesystem::path HomeDir();

// HOXA_CONFIG_HOME; else ".hoxa" in the home directory when it exists; else ".verdane" there.
std::filesystem::path ConfigDir();

}  // namespace sdk::configuration
