// The steps every admin command shares. A command's Run reads, top to bottom:
//   1. its settings record: settings_ (read once per run by dispatch);
//   2. its positional arguments: AcceptsNoArguments (list commands) or RequireSubject;
//   3. its own option checks, each failure printed with its own message, and for changes
//      ConfirmUnlessForced;
//   4. the admin API call;
//   5. the output: ShowFetched for a read (failure, --json body, or tables then "OK"),
//      ShowDone for a change, ListNames/PageThrough (paging.h) for a paged listing.
// A printed failure ends the command's work but not the process: the exit status stays 0.
#pragma once

#include <optional>
#include <string>

#include "plugin/api/client.h"
#include "sdk/cli/cli.h"
#include "sdk/error.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// A command line the command cannot run with: the usage failure `message`, then the command's
// help.
void FailedWithHelp(sdk::terminal::UI& ui, const sdk::cli::CommandLine& cli,
                    const std::string& message);

// A list command takes no positional arguments. When some are given it prints the usage
// failure and the command's help, and returns false.
bool AcceptsNoArguments(sdk::terminal::UI& ui, const sdk::cli::CommandLine& cli);

// The one subject a command acts on: the value of its flag, else the first positional
// argument (further ones are ignored). When there is none it prints the failure `required`,
// followed by the command's help when `withHelp`, and gives nothing.
std::optional<std::string> RequireSubject(sdk::terminal::UI& ui, const sdk::cli::CommandLine& cli,
                                          const std::string& flagValue, const std::string& required,
                                          bool withHelp = false);

// Unless `force`, asks the yes/no `question` (an empty or unreadable answer is no) and on no
// prints `canceled` as a warning. True when the change goes ahead.
bool ConfirmUnlessForced(sdk::terminal::UI& ui, bool force, const std::string& question,
                         const std::string& canceled);

// Reports an admin API error; for an error body, its text as the error model writes it.
void FailedRequest(sdk::terminal::UI& ui, const sdk::Error& err);

// The response body exactly as received is the whole output of --json: no table, no "OK".
void SayJSON(sdk::terminal::UI& ui, const std::string& body);

// The output of a read: the failure, or with --json the body as received, or `print` of the
// record followed by "OK".
template <class T, class Print>
void ShowFetched(sdk::terminal::UI& ui, const sdk::Expected<api::Fetched<T>>& fetched, bool json,
                 Print print) {
  if (!fetched) return FailedRequest(ui, fetched.error());
  if (json) return SayJSON(ui, fetched->JSON);
  print(fetched->Record);
  ui.Ok();
}

// The output of a change: the failure, or `done` followed by "OK".
void ShowDone(sdk::terminal::UI& ui, const sdk::Status& err, const std::string& done);

}  // namespace orvel
