#include "plugin/commands/skeleton.h"

#include "plugin/i18n/i18n.h"

namespace orvel {

bool AcceptsNoArguments(sdk::terminal::UI& ui, const sdk::cli::CommandLine& cli) {
  if (cli.Args().empty()) return true;
  ui.FailedUsage(T("INCORRECT_USAGE"));
  ui.Writer() << sdk::cli::CommandHelp(cli.command(), cli.AppName());
  return false;
}

std::string Subject(const std::string& flagValue, const sdk::cli::CommandLine& cli) {
  if (!flagValue.empty() || cli.Args().empty()) return flagValue;
  return cli.Args().front();
}

void FailedRequest(sdk::terminal::UI& ui, const sdk::Error& err) {
  ui.Failed(T("API_REQUEST_FAILURE", {{"Error", err.message}}));
}

// Printed without format arguments, so a "%" in the body stays as sent.
void SayJSON(sdk::terminal::UI& ui, const std::string& body) { ui.Say(body); }

}  // namespace orvel
