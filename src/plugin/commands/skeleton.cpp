/*
 * Holds the shared output and argument steps of the admin commands: usage failures with help,
 * subject lookup, confirmation, and reporting of request results. Every failure goes through the
 * UI and is returned as false or nothing, so each Run simply returns early.
 */
#include "plugin/commands/skeleton.h"

#include "plugin/i18n/i18n.h"

namespace orvel {

void FailedWithHelp(sdk::terminal::UI& ui, const sdk::cli::CommandLine& cli,
                    const std::string& message) {
  // The usage failure comes first, and the command's help is written after it.
  ui.FailedUsage(message);
  ui.Writer() << sdk::cli::CommandHelp(cli.command(), cli.AppName());
}

bool AcceptsNoArguments(sdk::terminal::UI& ui, const sdk::cli::CommandLine& cli) {
  if (cli.Args().empty()) return true;
  FailedWithHelp(ui, cli, T("INCORRECT_USAGE"));
  return false;
}

std::optional<std::string> RequireSubject(sdk::terminal::UI& ui, const sdk::cli::CommandLine& cli,
                                          const std::string& flagValue, const std::string& required,
                                          bool withHelp) {
  // A non-empty flag value wins over any positional argument.
  if (!flagValue.empty()) return flagValue;
  // An empty first argument is treated as missing, so `ov topic ""` fails the same way as `ov
  // topic`.
  if (!cli.Args().empty() && !cli.Args().front().empty()) return cli.Args().front();
  if (withHelp) {
    FailedWithHelp(ui, cli, required);
  } else {
    ui.FailedUsage(required);
  }
  return std::nullopt;
}

bool ConfirmUnlessForced(sdk::terminal::UI& ui, bool force, const std::string& question,
                         const std::string& canceled) {
  if (force) return true;
  auto yes = ui.Confirm(question);
  // An answer counts as yes only when it was read and is true.
  if (yes && *yes) return true;
  ui.Warn(canceled);
  return false;
}

void FailedRequest(sdk::terminal::UI& ui, const sdk::Error& err) {
  ui.Failed(T("API_REQUEST_FAILURE", {{"Error", err.message}}));
}

// Printed without format arguments, so a "%" in the body stays as sent.
void SayJSON(sdk::terminal::UI& ui, const std::string& body) { ui.Say(body); }

void ShowDone(sdk::terminal::UI& ui, const sdk::Status& err, const std::string& done) {
  // On error only the failure is printed; there is no `done` line and no "OK".
  if (err) return FailedRequest(ui, *err);
  ui.Say(done);
  ui.Ok();
}

}  // namespace orvel
