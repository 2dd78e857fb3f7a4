// Preparing the schema that `schema-add` and `schema-verify` send: the settings from flags,
// questions or positional arguments, and the definition read from the schema file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugin/config/config.h"
#include "plugin/models/schemas.h"
#include "sdk/cli/cli.h"
#include "sdk/terminal/ui.h"

namespace orvel {

struct SchemaSettings {
  std::string Name;
  std::string Version;
  std::string File;
  bool Create = false;
};

// Names `command` to the plug-in log, sets up tracing, and gives the settings of the flags.
SchemaSettings StartSchemaCommand(const sdk::cli::CommandLine& cli, std::string_view command,
                                  const config::Config& settings);

// Asks for name, version, file and whether the schema is new; an answer replaces the flag's
// value. False after reporting an answer that could not be read.
bool AskSchemaSettings(sdk::terminal::UI& ui, SchemaSettings& settings);

// The schema named by `settings`, completed from the command line (a lone positional argument
// is the file; the name defaults to the file's name without extension, the version to
// "Latest"), with the file's content as its definition. Nothing after reporting a missing
// setting, or a file that cannot be read, is empty or is not JSON: then nothing is sent.
std::optional<models::NewSchema> PrepareSchema(sdk::terminal::UI& ui,
                                               const sdk::cli::CommandLine& cli,
                                               SchemaSettings& settings);

// The schema name a file gives: its last path element without the extension (from the last
// dot on), so "a/orders.final.avsc" gives "orders.final" and ".avsc" gives "".
std::string SchemaNameOf(std::string_view file);

}  // namespace orvel
