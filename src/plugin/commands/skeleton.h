// The steps every admin command shares. A command's Run reads, top to bottom:
//   1. its settings record: config::GetConfig(cli, context.PluginConfig());
//   2. its positional arguments: AcceptsNoArguments (list commands) or Subject;
//   3. its own option checks, each failure printed with its own message;
//   4. the admin API call, an error printed with FailedRequest;
//   5. with --json SayJSON and nothing else; otherwise messages, tables and ui.Ok().
// A printed failure ends the command's work but not the process: the exit status stays 0.
#pragma once

#include <string>

#include "sdk/cli/cli.h"
#include "sdk/error.h"
#include "sdk/terminal/ui.h"

namespace orvel {

// A list command takes no positional arguments. When some are given it prints the usage
// failure and the command's help, and returns false.
bool AcceptsNoArguments(sdk::terminal::UI& ui, const sdk::cli::CommandLine& cli);

// The one subject a command acts on: the value of its flag, else the first positional
// argument (further ones are ignored); empty when neither is there.
std::string Subject(const std::string& flagValue, const sdk::cli::CommandLine& cli);

// Reports an admin API error; for an error body, its text as the error model writes it.
void FailedRequest(sdk::terminal::UI& ui, const sdk::Error& err);

// The response body exactly as received is the whole output of --json: no table, no "OK".
void SayJSON(sdk::terminal::UI& ui, const std::string& body);

}  // namespace orvel
