/*
 * Implements `schema-verify`, which has the registry check a schema without storing it. Run builds
 * the schema from the command line through PrepareSchema and passes it to VerifySchema.
 * VerifySchema picks the create or new-version request, then prints the failure, the raw report,
 * or a valid message.
 */
#include "plugin/commands/schemas/schema_verify.h"

#include "plugin/api/common/result.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/schemas/schema_definition.h"
#include "plugin/commands/schemas/schema_flags.h"
#include "plugin/commands/schemas/schema_output.h"
#include "plugin/commands/skeleton.h"
#include "plugin/ovlog/ovlog.h"

namespace orvel {

sdk::cli::CommandDefinition GetSchemaVerifyCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::CommandDefinition command =
      NewCommand("schema-verify", ns, cliName, "SCHEMA_VERIFY_DESCRIPTION", "SCHEMA_VERIFY_USAGE",
                 Offered::PrivateOnly, SchemaDefinitionFlags());
  // The json switch is added after the shared schema-definition flags, so it is the last flag
  // listed.
  command.flags.push_back(SwitchFlag("json", "SCHEMAS_ARG_JSON"));
  return command;
}

void VerifySchema(sdk::terminal::UI& ui, api::APIClient& api, const models::NewSchema& schema,
                  bool create, bool json) {
  api::Result result;
  std::string report;  // the registry answers with one JSON string
  // The result decodes into the local `report`, which is why `report` is read only after the call
  // returns.
  result.Value = api::Text{&report};
  // With --create the schema is checked as a new one; otherwise it is checked as a new version of
  // an existing schema.
  if (create) {
    ovlog::Info("Verifying a new schema (--create)");
    api.CreateSchema(schema, true, result);
  } else {
    ovlog::Info("Verifying existing schema");
    api.CreateSchemaVersion(schema, true, result);
  }
  if (result.Err) {
    FailedSchemaRequest(ui, *result.Err);
    // After a 404, this extra line follows the failure and names the schema, so the user sees
    // which name the registry did not know.
    if (result.APIErr.Code == "404") ui.Say(T("SCHEMA_ADD_NOT_FOUND", {{"Name", schema.Name}}));
    return;
  }
  if (json) return SayJSON(ui, report);
  ui.Say("Schema is valid");
  ui.Ok();
}

void SchemaVerify::Run(const sdk::cli::CommandLine& cli) {
  SchemaSettings settings = StartSchemaCommand(cli, "schema-verify", settings_);
  auto schema = PrepareSchema(ui_, cli, settings);
  // PrepareSchema has already printed its own failure when it gives nothing.
  if (!schema) return;
  VerifySchema(ui_, api_, *schema, settings.Create, settings_.Json);
}

}  // namespace orvel
