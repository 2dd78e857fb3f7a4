#include "plugin/orvel_plugin.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <regex>

#include "plugin/commands/registry.h"
#include "plugin/dispatch.h"
#include "plugin/mode.h"
#include "plugin/version/version.h"

namespace orvel {

sdk::plugin::PluginMetadata OrvelPlugin::GetMetadata() {
  auto context = sdk::plugin::InitPluginContext("orvel");
  return sdk::plugin::PluginMetadata{
      .Name = "orvel",
      .Aliases = std::nullopt,
      .Version = {version::kMajor, version::kMinor, version::kBuild},
      .MinCliVersion = {0, 4, 3},
      .Namespaces = {{.ParentName = "",
                      .Name = std::string(kNamespace),
                      .Aliases = std::nullopt,
                      .Description = version::Description()}},
      .Commands = GetPluginCommandDefinition(CLINameFor(context.CloudName())),
      .SDKVersion = {},
  };
}

std::vector<sdk::plugin::Command> GetPluginCommandDefinition(std::string_view cliName) {
  std::vector<sdk::plugin::Command> list;
  bool publicMode = IsPublicName(cliName);
  for (const auto& c : GetCLICommands(cliName)) {
    if (publicMode && c.privateOnly) continue;
    sdk::plugin::Command entry{.Namespace = c.category,
                               .Name = c.name,
                               .Alias = "",
                               .Aliases = std::nullopt,
                               .Description = c.description,
                               .Usage = c.usage,
                               .Flags = {},
                               .Hidden = false};
    for (const auto& f : c.flags) {
      entry.Flags.push_back({.Name = f.name, .Description = f.usage, .HasValue = f.HasValue()});
    }
    list.push_back(std::move(entry));
  }
  return list;
}

sdk::cli::App GetPluginAppDefinition(sdk::plugin::PluginContext& context, OrvelPlugin& plugin) {
  std::string cliName = CLINameFor(context.CloudName());
  sdk::cli::App app{.name = cliName + " orvel",
                    .version = version::VersionText(),
                    .usage = version::Description(),
                    .commands = {}};
  bool publicMode = IsPublicName(cliName);
  for (auto& c : GetCLICommands(cliName)) {
    if (publicMode && c.privateOnly) continue;
    c.action = [&context, &plugin](const sdk::cli::CommandLine& cli) {
      Dispatch(*plugin.ui_, context, plugin.api_, cli);
    };
    app.commands.push_back(std::move(c));
  }
  return app;
}

namespace {

// An unhandled failure in a command: a number names the exit status, any other text is
// shown and the run ends with status 1.
[[noreturn]] void Recover(const std::string& text) {
  static const std::regex integer("[+-]?[0-9]+");
  if (std::regex_match(text, integer)) std::exit(std::atoi(text.c_str()));
  std::cout << text << std::flush;
  std::exit(1);
}

}  // namespace

int OrvelPlugin::Run(sdk::plugin::PluginContext& context, const std::vector<std::string>& args) {
  if (!ui_) ui_.emplace(sdk::terminal::NewStdUI());
  sdk::cli::App app = GetPluginAppDefinition(context, *this);
  std::vector<std::string> argv{"orvel"};
  argv.insert(argv.end(), args.begin(), args.end());
  int status = 0;
  try {
    status = app.Run(argv, std::cout, std::cerr);
  } catch (const std::exception& e) {
    Recover(e.what());
  }
  CleanUp();
  return status;
}

}  // namespace orvel
