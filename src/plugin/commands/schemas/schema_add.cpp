/*
 * Defines and runs `schema-add`. The definition joins the shared schema flags with -i and --json.
 * Run takes the settings from the flags, or from questions under -i, prepares the schema from its
 * file, and then asks the registry for a new schema or a new version depending on --create.
 */
#include "plugin/commands/schemas/schema_add.h"

#include "plugin/api/common/result.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/schemas/schema_definition.h"
#include "plugin/commands/schemas/schema_flags.h"
#include "plugin/commands/schemas/schema_output.h"
#include "plugin/commands/schemas/schema_verify.h"
#include "plugin/commands/skeleton.h"
#include "plugin/ovlog/ovlog.h"

namespace orvel {

sdk::cli::CommandDefinition GetSchemaAddCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::CommandDefinition command =
      NewCommand("schema-add", ns, cliName, "SCHEMA_ADD_DESCRIPTION", "SCHEMA_ADD_USAGE",
                 Offered::PrivateOnly, SchemaDefinitionFlags());
  command.flags.push_back(SwitchFlag("i", "INTERACTIVE_DESCRIPTION"));
  command.flags.push_back(SwitchFlag("json", "SCHEMAS_ARG_JSON"));
  return command;
}

void SchemaAdd::Run(const sdk::cli::CommandLine& cli) {
  SchemaSettings settings = StartSchemaCommand(cli, "schema-add", settings_);
  // Under -i the answers replace the flag values; an answer that cannot be read has already been
  // reported, and the run ends.
  if (settings_.Interactive && !AskSchemaSettings(ui_, settings)) return;
  auto schema = PrepareSchema(ui_, cli, settings);
  if (!schema) return;

  api::Result result;
  models::SchemaInfo added;
  // The decoder is bound to `added` before the request, so on success it holds the registry's
  // schema and versions for the table below.
  result.Value = sdk::rest::Into(added).decode;
  if (settings.Create) {
    ovlog::Info("Creating new schema (--create)");
    api_.CreateSchema(*schema, false, result);
  } else {
    ovlog::Info("Updating existing schema");
    api_.CreateSchemaVersion(*schema, false, result);
  }
  const Params names{{"Name", schema->Name}, {"Version", schema->Version}};
  if (result.Err) {
    FailedSchemaRequest(ui_, *result.Err);
    // The registry refused the definition: its findings come with a verification of the same
    // schema, without asking again.
    if (result.APIErr.Code == "400")
      VerifySchema(ui_, api_, *schema, settings.Create, settings_.Json);
    // A 404 adds the not-found line before the general failure text.
    if (result.APIErr.Code == "404") ui_.Say(T("SCHEMA_ADD_NOT_FOUND", names));
    ui_.Say(T("SCHEMA_ADD_FAIL", names));
    return;
  }
  // With --json only the registry's response body is printed, with no table and no OK.
  if (settings_.Json) return SayJSON(ui_, result.JSON);
  ui_.Say(T("SCHEMA_ADD_OK", names));
  PrintSchemaVersions(ui_, added);
  ui_.Ok();
}

}  // namespace orvel
