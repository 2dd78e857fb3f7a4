// `ov schema-verify`: verifies a schema without adding it to the registry.
#pragma once

#include <string_view>

#include "plugin/commands/command.h"
#include "plugin/models/schemas.h"

namespace orvel {

// The definition of `schema-verify` (texts, flags, availability) for the mode of `cliName`.
sdk::cli::CommandDefinition GetSchemaVerifyCommand(std::string_view ns, std::string_view cliName);

// Has the registry check `schema`, as a new schema when `create`, without storing it, and shows
// its verdict: the registry's report with `json`, else that the schema is valid.
void VerifySchema(sdk::terminal::UI& ui, api::APIClient& api, const models::NewSchema& schema,
                  bool create, bool json);

// Has the registry check a schema file without storing it.
class SchemaVerify : public AdminCommand {
 public:
  using AdminCommand::AdminCommand;
  void Run(const sdk::cli::CommandLine& cli);
};

}  // namespace orvel
