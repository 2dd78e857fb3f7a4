/*
 * Implements `schemas`, which reads the registry at one of three depths. With no name it lists all
 * schemas. With a name it lists that schema's versions. With a name and --version it prints that
 * version's definition. Each branch points the result at its own local target and then calls
 * Fetch, which prints failures and JSON bodies itself.
 */
#include "plugin/commands/schemas/schemas.h"

#include "plugin/api/common/result.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/schemas/schema_output.h"
#include "plugin/commands/skeleton.h"
#include "plugin/commands/utils/trace.h"
#include "plugin/ovlog/ovlog.h"

namespace orvel {
namespace {

// Asks the registry for `name` (all schemas when empty) into `result`. True when the answer
// is for the caller to print; otherwise the failure or, with --json, the body is shown.
bool Fetch(sdk::terminal::UI& ui, api::APIClient& api, const config::Config& settings,
           const std::string& name, api::Result& result) {
  api.ListSchemas(name, settings.Version, result);
  if (result.Err) {
    FailedSchemaRequest(ui, *result.Err);
    // The 404 hint follows the failure message, in every branch.
    if (result.APIErr.Code == "404") ui.Say(T("SCHEMAS_NONE_AVAILABLE"));
    return false;
  }
  // With --json the body has already been printed and false is returned, so the caller prints no
  // table and no "OK".
  if (settings.Json) SayJSON(ui, result.JSON);
  return !settings.Json;
}

}  // namespace

sdk::cli::CommandDefinition GetSchemasCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("schemas", ns, cliName, "SCHEMAS_DESCRIPTION", "SCHEMAS_USAGE",
                    Offered::PrivateOnly,
                    {
                        TextFlag("name", "SCHEMA_ARG_NAME"),
                        TextFlag("version", "SCHEMA_ARG_VERSION"),
                        SwitchFlag("json", "SCHEMAS_ARG_JSON"),
                        TraceFlag(),
                    });
}

void Schemas::Run(const sdk::cli::CommandLine& cli) {
  SetUpTrace(cli, settings_, "schemas", {"name", "version", "json", "trace"});
  ovlog::Infof("JSON output requested : %s", config::FieldText(settings_, "json"));
  std::string name = settings_.Name;
  // A single positional argument is used only when --name is empty; for example `ov schemas
  // orders` lists the versions of "orders".
  if (name.empty() && cli.Args().size() == 1) {
    name = cli.Args().front();
    ovlog::Infof("Single arg provided, treating it as schema name with implicit --name : %s", name);
  }
  api::Result result;
  if (name.empty()) {
    std::vector<models::SchemaListItem> schemas;
    // The decoder writes into the local vector, which PrintSchemaList reads after Fetch returns
    // true.
    result.Value = sdk::rest::Into(schemas).decode;
    if (!Fetch(ui_, api_, settings_, "", result)) return;
    PrintSchemaList(ui_, schemas);
  } else if (settings_.Version.empty()) {
    models::SchemaInfo schema;
    result.Value = sdk::rest::Into(schema).decode;
    if (!Fetch(ui_, api_, settings_, name, result)) return;
    PrintSchemaVersions(ui_, schema);
  } else {
    std::string definition;
    // The definition arrives as text, not as a decoded record, and is printed exactly as received.
    result.Value = api::Text{&definition};
    if (Fetch(ui_, api_, settings_, name, result)) ui_.Say(definition);
    return;  // a definition is printed alone, without "OK"
  }
  // Reached only from the two table branches, after their tables have been printed.
  ui_.Ok();
}

}  // namespace orvel
