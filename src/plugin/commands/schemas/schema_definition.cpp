/*
 * Gathers and checks what a schema command sends. StartSchemaCommand sets up tracing and copies
 * the flag values, and AskSchemaSettings may replace them from prompts. PrepareSchema then fills
 * what is still empty: the file from the positional argument, the name from the file, the version
 * with a default. It reads the file last. The file must be readable, hold more than whitespace and
 * parse as JSON; otherwise the person is told why and no schema is built.
 */
#include "plugin/commands/schemas/schema_definition.h"

#include <filesystem>

#include "plugin/commands/utils/trace.h"
#include "plugin/i18n/i18n.h"
#include "plugin/ovlog/ovlog.h"
#include "sdk/files/files.h"
#include "sdk/json/json.h"

namespace orvel {
namespace {

// A question whose answer may not be empty; the flag's value is not offered as the default.
sdk::Status AskRequired(sdk::terminal::UI& ui, const std::string& question, std::string& answer) {
  std::string given;
  // The local copy leaves `answer` untouched when the prompt fails; only a read answer replaces
  // it.
  if (auto err = ui.Prompt(question, {.Required = true}).Resolve(given)) return err;
  answer = given;
  return std::nullopt;
}

// A yes/no question whose empty answer is yes.
sdk::Status AskYes(sdk::terminal::UI& ui, const std::string& question, bool& answer) {
  auto yes = ui.ConfirmWithDefault(true, question);
  if (!yes) return yes.error();
  // An empty answer counts as yes because the default passed above is true.
  answer = *yes;
  return std::nullopt;
}

// The settings the command line leaves open: the file from a lone positional argument, the
// name from the file, the version by default. False after reporting what is missing.
bool CompleteSettings(sdk::terminal::UI& ui, const sdk::cli::CommandLine& cli,
                      SchemaSettings& settings) {
  if (settings.File.empty()) {
    // The file comes only from exactly one positional argument; none, or two or more, is a usage
    // failure.
    if (cli.Args().size() != 1) {
      ui.FailedUsage(T("SCHEMA_MISSING_ARG_FILE"));
      return false;
    }
    settings.File = cli.Args().front();
    ovlog::Infof("Single argument is treated as the file name - using %s", settings.File);
  }
  if (settings.Name.empty()) {
    if (settings.File.empty()) {
      ui.FailedUsage(T("SCHEMA_MISSING_ARG_NAME"));
      return false;
    }
    // For example, --file schemas/orders.avsc without --name gives the name "orders".
    settings.Name = SchemaNameOf(settings.File);
    ovlog::Infof("No schema name specified so deriving schema name from file name - using %s",
                 settings.Name);
  }
  if (settings.Version.empty()) {
    settings.Version = "Latest";
    ovlog::Infof("No schema version specified so using default of %s", settings.Version);
  }
  return true;
}

// The whole schema file. Empty files and text that is not JSON are refused here, so that
// they never reach the registry.
sdk::Expected<std::string> ReadDefinition(const std::string& file) {
  std::error_code ec;
  // The path is made absolute, so the log and the error messages name the full location.
  std::filesystem::path path = std::filesystem::absolute(sdk::files::PathFromUtf8(file), ec);
  if (ec) return sdk::Error{file + ": " + ec.message()};
  ovlog::Infof("Absolute path to schema %s", path.string());
  auto content = sdk::files::ReadFile(path);
  if (!content) return content;
  ovlog::Infof("File contents : %s", *content);
  // Whitespace alone counts as empty.
  if (content->find_first_not_of(" \t\r\n") == std::string::npos) {
    return sdk::Error{path.string() + " is empty"};
  }
  if (auto err = sdk::json::CheckJSON(*content)) {
    return sdk::Error{path.string() + " is not JSON: " + err->message};
  }
  return content;
}

}  // namespace

SchemaSettings StartSchemaCommand(const sdk::cli::CommandLine& cli, std::string_view command,
                                  const config::Config& settings) {
  SetUpTrace(cli, settings, command, {"name", "file", "version", "trace", "i", "create"});
  // Filled in declaration order: name, version, file, create.
  return {settings.Name, settings.Version, settings.File, settings.Create};
}

bool AskSchemaSettings(sdk::terminal::UI& ui, SchemaSettings& settings) {
  // Each question is asked only if the ones before it succeeded; the first error stops the chain
  // and is both logged and shown.
  sdk::Status err = AskRequired(ui, T("SCHEMA_ARG_NAME"), settings.Name);
  if (!err) err = AskRequired(ui, T("SCHEMA_ARG_VERSION"), settings.Version);
  if (!err) err = AskRequired(ui, T("SCHEMA_ARG_FILE"), settings.File);
  if (!err) err = AskYes(ui, T("SCHEMA_ARG_CREATE"), settings.Create);
  if (!err) return true;
  ovlog::Errorf("Error %s", err->message);
  ui.Failed(T("USER_INPUT_ERROR", {{"Error", err->message}}));
  return false;
}

std::optional<models::NewSchema> PrepareSchema(sdk::terminal::UI& ui,
                                               const sdk::cli::CommandLine& cli,
                                               SchemaSettings& settings) {
  // Completion comes before reading, since the file to read may come from the positional argument.
  if (!CompleteSettings(ui, cli, settings)) return std::nullopt;
  auto definition = ReadDefinition(settings.File);
  if (!definition) {
    ovlog::Errorf("Error %s", definition.error().message);
    ui.Failed(T("SCHEMA_BAD_ARG_FILE", {{"Error", definition.error().message}}));
    return std::nullopt;
  }
  // Aggregate order of NewSchema: version, then definition, then name.
  return models::NewSchema{settings.Version, *definition, settings.Name};
}

std::string SchemaNameOf(std::string_view file) {
  // '/' everywhere, and the system's own separator ('\\' on Windows).
  static constexpr char kSeparators[] = {
      '/', static_cast<char>(std::filesystem::path::preferred_separator), '\0'};
  std::string_view base = file;
  // The trailing '\0' in kSeparators lets it serve as a C string. Trailing separators are dropped
  // first, so "dir/orders/" gives "orders", while a lone "/" is kept and returned as it is.
  while (base.size() > 1 && base.find_last_of(kSeparators) == base.size() - 1) {
    base.remove_suffix(1);
  }
  if (auto slash = base.find_last_of(kSeparators);
      slash != std::string_view::npos && base.size() > 1) {
    base.remove_prefix(slash + 1);
  }
  auto dot = base.rfind('.');
  std::string_view ext = dot == std::string_view::npos ? "" : base.substr(dot);
  ovlog::Infof("Base : %s, ext : %s", base, ext);
  return std::string(base.substr(0, base.size() - ext.size()));
}

}  // namespace orvel
