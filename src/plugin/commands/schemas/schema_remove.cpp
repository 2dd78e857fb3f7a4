/*
 * Implements `schema-remove`, which deletes a whole schema or, when an id is given, one version of
 * it. Run takes the schema name from settings or a lone positional argument, asks for confirmation
 * unless forced, then sends one delete request and reports the outcome through ShowDone.
 */
#include "plugin/commands/schemas/schema_remove.h"

#include "plugin/api/common/result.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
#include "plugin/commands/utils/trace.h"
#include "plugin/ovlog/ovlog.h"

namespace orvel {

// The command is offered only in private mode, and the force switch skips the confirmation in Run.
sdk::cli::CommandDefinition GetSchemaRemoveCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("schema-remove", ns, cliName, "SCHEMA_REMOVE_DESCRIPTION",
                    "SCHEMA_REMOVE_USAGE", Offered::PrivateOnly,
                    {
                        TraceFlag(),
                        TextFlag("name", "SCHEMA_ARG_NAME"),
                        TextFlag("id", "SCHEMA_ARG_ID"),
                        SwitchFlag("force", "SCHEMA_REMOVE_ARG_FORCE"),
                    });
}

void SchemaRemove::Run(const sdk::cli::CommandLine& cli) {
  // The listed option names are what SetUpTrace receives for this command, before anything else in
  // Run.
  SetUpTrace(cli, settings_, "schema-remove", {"name", "id", "trace", "force"});
  // An empty name would address the registry itself, so it counts as missing.
  std::string name = settings_.Name;
  // A positional argument counts only when --name is absent and there is exactly one argument;
  // with two arguments, the name stays as the settings give it.
  if (!cli.IsSet("name") && cli.Args().size() == 1) {
    name = cli.Args().front();
    ovlog::Infof("Single argument is treated as the schema name - using %s", name);
  }
  if (name.empty()) return ui_.FailedUsage(T("SCHEMA_MISSING_ARG_NAME"));
  ovlog::Infof("Schema name to remove : %s", name);

  // The question depends on whether an id is set: no id asks about removing every version of the
  // schema, and an id asks about that one version.
  std::string question = settings_.Id.empty() ? T("SCHEMA_REMOVE_ALL_CONFIRM", {{"Name", name}})
                                              : T("SCHEMA_REMOVE_VERSION_CONFIRM",
                                                  {{"ID", settings_.Id}, {"Name", name}});
  // Declining, or an unreadable answer, ends the run after the cancel warning, before any request
  // is sent.
  if (!ConfirmUnlessForced(ui_, settings_.Force, question, T("DELETE_CANCELED"))) return;
  api::Result result;
  // The id is passed on as it is, so an empty id goes to the client together with the name.
  api_.DeleteSchema(name, settings_.Id, result);
  // The error is logged here, and ShowDone then prints it to the user; the success line is printed
  // only when there is no error.
  if (result.Err) ovlog::Errorf("Error %s", result.Err->message);
  ShowDone(ui_, result.Err, sdk::terminal::FormatMessage("Schema %s removed", name));
}

}  // namespace orvel
