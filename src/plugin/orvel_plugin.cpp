/*
 * Connects the plugin host to the command set. GetMetadata builds the command definitions for the
 * host's CLI name, keeps them in definitions_ and reports them with the plugin's version and
 * namespace; Run then moves definitions_ into an App whose commands each call Dispatch with their
 * CommandTable row. GetMetadata must therefore come before Run, and Run consumes the stored
 * definitions. Under a public CLI name, private-only commands are left out of the metadata and
 * answered with a message in the App.
 */
#include "plugin/orvel_plugin.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>

#include "plugin/commands/command_table.h"
#include "plugin/dispatch.h"
#include "plugin/i18n/i18n.h"
#include "plugin/mode.h"
#include "plugin/version/version.h"

namespace orvel {

sdk::plugin::PluginMetadata OrvelPlugin::GetMetadata(sdk::plugin::PluginContext& context) {
  definitions_ = CommandDefinitions(context);
  return sdk::plugin::PluginMetadata{
      .Name = "orvel",
      .Aliases = std::nullopt,
      .Version = {version::kMajor, version::kMinor, version::kBuild},
      .MinCliVersion = {0, 4, 3},
      .Namespaces = {{.ParentName = "",
                      .Name = std::string(kNamespace),
                      .Aliases = std::nullopt,
                      .Description = version::Description()}},
      .Commands = GetPluginCommandDefinition(definitions_, CLINameFor(context.CloudName())),
      .SDKVersion = {},
  };
}

std::vector<sdk::cli::CommandDefinition> CommandDefinitions(sdk::plugin::PluginContext& context) {
  return GetCLICommands(CLINameFor(context.CloudName()));
}

std::vector<sdk::plugin::Command> GetPluginCommandDefinition(
    const std::vector<sdk::cli::CommandDefinition>& definitions, std::string_view cliName) {
  std::vector<sdk::plugin::Command> list;
  // Public mode drops private-only commands here, so the host never lists them.
  bool publicMode = IsPublicName(cliName);
  for (const auto& c : definitions) {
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

sdk::cli::App GetPluginAppDefinition(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui,
                                     std::vector<sdk::cli::CommandDefinition> definitions) {
  std::string cliName = CLINameFor(context.CloudName());
  sdk::cli::App app{.name = cliName + " orvel",
                    .version = version::VersionText(),
                    .usage = version::Description(),
                    .commands = {}};
  bool publicMode = IsPublicName(cliName);
  auto rows = CommandTable();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Row i of CommandTable must match definitions[i]; at throws if definitions is shorter, and
    // Run turns that into status 1 with the message printed.
    sdk::cli::CommandDefinition& command = definitions.at(i);  // in table order
    if (publicMode && command.privateOnly) {
      // Instead of being registered, a hidden command gets a translated message naming it.
      app.unavailable[command.name] = T("COMMAND_PRIVATE_ONLY", {{"Command", command.name}});
      continue;
    }
    // The action holds ui and context by reference, so the App must not outlive them;
    // RunCommandLine runs it within their lifetime.
    command.action = [&ui, &context, run = rows[i].run](const sdk::cli::CommandLine& cli) {
      return Dispatch(ui, context, run, cli);
    };
    app.commands.push_back(std::move(command));
  }
  return app;
}

int RunCommandLine(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context,
                   std::vector<sdk::cli::CommandDefinition> definitions,
                   const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // argv[0] is the program name, so the user's arguments start at index 1.
  std::vector<std::string> argv{"orvel"};
  argv.insert(argv.end(), args.begin(), args.end());
  return GetPluginAppDefinition(context, ui, std::move(definitions)).Run(argv, out, err);
}

namespace {

// Whether `text` is a whole number: an optional sign and one or more digits.
bool isInteger(std::string_view text) {
  // One sign is removed: "-12" passes, "+" alone leaves nothing and fails, "1.5" fails.
  if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An unhandled failure in a command: a number names the exit status, any other text is
// shown and the status is 1.
int Recover(const std::string& text) {
  // A message of "3" makes Run return 3; text with any non-digit is printed to standard output and
  // gives 1.
  if (isInteger(text)) return std::atoi(text.c_str());
  std::cout << text << std::flush;
  return 1;
}

}  // namespace

int OrvelPlugin::Run(sdk::plugin::PluginContext& context, const std::vector<std::string>& args) {
  sdk::terminal::UI ui = sdk::terminal::NewStdUI();
  int status = 0;
  try {
    status = RunCommandLine(ui, context, std::move(definitions_), args, std::cout, std::cerr);
  } catch (const std::exception& e) {
    return Recover(e.what());  // without the clean-up, as an ended process would
  }
  CleanUp();
  return status;
}

}  // namespace orvel
