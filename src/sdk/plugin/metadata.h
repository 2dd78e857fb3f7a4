// The record a plug-in sends the host when asked for its metadata ("SendMetadata").
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sdk::plugin {

struct VersionType {
  int Major = 0;
  int Minor = 0;
  int Build = 0;
};

struct Namespace {
  std::string ParentName;
  std::string Name;
  std::optional<std::vector<std::string>> Aliases;
  std::string Description;
};

struct Flag {
  std::string Name;  // "namespace, n"
  std::string Description;
  bool HasValue = false;
  bool Hidden = false;
};

struct Command {
  std::string Namespace;
  std::string Name;
  std::string Alias;
  std::optional<std::vector<std::string>> Aliases;
  std::string Description;
  std::string Usage;
  std::vector<Flag> Flags;
  bool Hidden = false;
};

struct PluginMetadata {
  std::string Name;
  std::optional<std::vector<std::string>> Aliases;
  VersionType Version;
  VersionType MinCliVersion;
  std::vector<Namespace> Namespaces;
  std::vector<Command> Commands;
  VersionType SDKVersion;
};

// Compact JSON with the field names as keys, in field order, absent lists as null.
std::string EncodeMetadata(const PluginMetadata& metadata);

}  // namespace sdk::plugin
