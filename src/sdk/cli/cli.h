// Command-line parsing in the host family's flag grammar: commands with typed flags,
// per-command help, and the fixed statuses for unknown commands and usage errors.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/error.h"

namespace sdk::cli {

enum class FlagKind { Switch, Text, Int, TextList };

struct FlagDefinition {
  std::string name;  // long name, optionally ", " and a one-letter alias: "namespace, n"
  FlagKind kind = FlagKind::Switch;
  std::string usage;  // localized help text

  bool HasValue() const { return kind != FlagKind::Switch; }
  std::string LongName() const;  // "namespace"
  std::string Alias() const;     // "n", or empty
};

// The help switch ("help, h") that every command accepts besides its own flags.
const FlagDefinition& HelpFlag();

class CommandLine;

struct CommandDefinition {
  std::string name;
  std::string usage;        // localized usage line, {{.CLI}} already filled
  std::string description;  // localized
  std::string category;     // the namespace, "ov"
  std::vector<FlagDefinition> flags = {};
  bool privateOnly = false;                            // not offered in public mode
  std::function<int(const CommandLine&)> action = {};  // returns the exit status
};

// One command's parsed arguments: flag values and positional arguments.
class CommandLine {
 public:
  CommandLine() = default;
  CommandLine(const CommandDefinition* command, std::string appName);

  const CommandDefinition& command() const { return *command_; }
  const std::string& AppName() const { return appName_; }
  const std::vector<std::string>& Args() const { return args_; }

  // Was the flag given on the command line (by long name or alias)? A flag the command
  // does not declare is never set. Unset flags read as "", 0, false and an empty list.
  bool IsSet(std::string_view name) const;
  bool Bool(std::string_view name) const;
  std::string String(std::string_view name) const;
  std::int64_t Int(std::string_view name) const;
  std::vector<std::string> StringList(std::string_view name) const;

 private:
  friend Expected<CommandLine> Parse(const CommandDefinition&, const std::vector<std::string>&,
                                     std::string);
  const FlagDefinition* Find(std::string_view name) const;

  const CommandDefinition* command_ = nullptr;
  std::string appName_;
  std::vector<std::string> args_;
  std::map<std::string, std::vector<std::string>, std::less<>> values_;  // by long name
};

// Parses the arguments that follow the command name. A flag the command does not define,
// or a value of the wrong kind, is an error whose text follows "Incorrect Usage: ".
Expected<CommandLine> Parse(const CommandDefinition& command, const std::vector<std::string>& args,
                            std::string appName = {});

// The help of one command as `help COMMAND` shows it, for commands that print it themselves.
std::string CommandHelp(const CommandDefinition& command, const std::string& appName);

struct App {
  std::string name;     // "tarnix orvel"
  std::string version;  // "1.0.0 (1905130650)"
  std::string usage;    // one-line description
  std::vector<CommandDefinition> commands = {};
  // Commands known but not offered here, with the text that says why.
  std::map<std::string, std::string, std::less<>> unavailable = {};

  // Runs the command line `args` (args[0] is the program name) and returns the exit status:
  // the action's for a command that ran; 0 for help and usage errors; 3 for an unknown
  // command.
  int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) const;
};

}  // namespace sdk::cli
