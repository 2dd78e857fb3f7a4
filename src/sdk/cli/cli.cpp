/*
 * Parses one command's arguments against its flag definitions into a CommandLine. A
 * FlagDefinition's name holds the long name and an optional alias, separated by ", ". Values are
 * stored under the long name, so either spelling reads the same entry. Parse appends each
 * occurrence, keeping repeats for StringList, while String and the typed readers take the last
 * one. Flags and positional arguments may mix until "--"; everything after it is positional.
 */
#include "sdk/cli/cli.h"

#include <charconv>
#include <optional>
#include <system_error>
#include <utility>

#include "sdk/i18n/i18n.h"

namespace sdk::cli {

namespace {

constexpr std::string_view kAliasSeparator = ", ";

// Decimal with an optional sign; the error text is what follows the flag name in the message.
Expected<std::int64_t> parseInt(std::string_view text) {
  // from_chars accepts no leading '+', so one is dropped first; "+-5" keeps it and fails.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) return Error{i18n::T("value out of range")};
  // Empty text and trailing characters such as "12a" both give a parse error.
  if (ec != std::errc() || end != text.data() + text.size()) return Error{i18n::T("parse error")};
  return value;
}

// The boolean spellings a switch accepts after "=".
std::optional<bool> parseBool(std::string_view text) {
  // Only these exact spellings count; "yes" or "on" is rejected.
  for (std::string_view t : {"1", "t", "T", "true", "TRUE", "True"}) {
    if (text == t) return true;
  }
  for (std::string_view f : {"0", "f", "F", "false", "FALSE", "False"}) {
    if (text == f) return false;
  }
  return std::nullopt;
}

// Wraps the text in double quotes and puts a backslash before each quote or backslash inside it.
std::string quote(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

// With no separator the whole name is the long name and Alias is empty.
std::string FlagDefinition::LongName() const { return name.substr(0, name.find(kAliasSeparator)); }

std::string FlagDefinition::Alias() const {
  auto sep = name.find(kAliasSeparator);
  return sep == std::string::npos ? std::string() : name.substr(sep + kAliasSeparator.size());
}

// One shared definition, whose address Find returns for any command line.
const FlagDefinition& HelpFlag() {
  static const FlagDefinition help{"help, h", FlagKind::Switch, "show help"};
  return help;
}

CommandLine::CommandLine(const CommandDefinition* command, std::string appName)
    : command_(command), appName_(std::move(appName)) {}

const FlagDefinition* CommandLine::Find(std::string_view name) const {
  if (command_ == nullptr || name.empty()) return nullptr;
  auto matches = [name](const FlagDefinition& f) {
    return f.LongName() == name || f.Alias() == name;
  };
  // The command's own flags are searched first, so one of them named help or h takes precedence.
  for (const FlagDefinition& flag : command_->flags) {
    if (matches(flag)) return &flag;
  }
  return matches(HelpFlag()) ? &HelpFlag() : nullptr;
}

bool CommandLine::IsSet(std::string_view name) const {
  const FlagDefinition* flag = Find(name);
  // Values are keyed by the long name, so IsSet("n") and IsSet("namespace") agree for the flag
  // "namespace, n".
  return flag != nullptr && values_.contains(flag->LongName());
}

std::vector<std::string> CommandLine::StringList(std::string_view name) const {
  const FlagDefinition* flag = Find(name);
  if (flag == nullptr) return {};
  auto it = values_.find(flag->LongName());
  return it == values_.end() ? std::vector<std::string>() : it->second;
}

std::string CommandLine::String(std::string_view name) const {
  auto values = StringList(name);
  return values.empty() ? std::string() : values.back();
}

// Switches are stored as "true" or "false", so an absent flag reads as false.
bool CommandLine::Bool(std::string_view name) const { return String(name) == "true"; }

// Absent or unparsable values read as 0; Parse has already rejected bad values for Int flags.
std::int64_t CommandLine::Int(std::string_view name) const {
  auto value = parseInt(String(name));
  return value ? *value : 0;
}

Expected<CommandLine> Parse(const CommandDefinition& command, const std::vector<std::string>& args,
                            std::string appName) {
  CommandLine line(&command, std::move(appName));
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      line.args_.insert(line.args_.end(), args.begin() + i + 1, args.end());
      break;
    }
    // A lone "-", or anything not starting with a dash, is positional, and parsing goes on past
    // it.
    if (arg.size() < 2 || arg[0] != '-') {
      line.args_.push_back(arg);
      continue;
    }
    std::string_view body(arg);
    body.remove_prefix(arg[1] == '-' ? 2 : 1);
    // "---x" and "-=x" are rejected.
    if (body.empty() || body[0] == '-' || body[0] == '=') {
      return Error{i18n::T("bad flag syntax: {{.Argument}}", {{"Argument", arg}})};
    }
    auto eq = body.find('=');
    std::string name(body.substr(0, eq));
    std::optional<std::string> value;
    if (eq != std::string_view::npos) value = std::string(body.substr(eq + 1));

    const FlagDefinition* flag = line.Find(name);
    if (flag == nullptr) {
      return Error{i18n::T("flag provided but not defined: -{{.Name}}", {{"Name", name}})};
    }
    // Switches never take the next argument: "-v false" sets v and leaves "false" positional, and
    // only "-v=false" turns it off.
    if (!flag->HasValue()) {
      auto on = value ? parseBool(*value) : true;
      if (!on) {
        return Error{i18n::T("invalid boolean value {{.Value}} for -{{.Name}}: parse error",
                             {{"Value", quote(*value)}, {"Name", name}})};
      }
      value = *on ? "true" : "false";
    } else if (!value) {
      // A value flag takes the next argument as it is, even one that starts with a dash.
      if (i + 1 == args.size()) {
        return Error{i18n::T("flag needs an argument: -{{.Name}}", {{"Name", name}})};
      }
      value = args[++i];
    }
    // Int values are only checked here; the text is stored unchanged.
    if (flag->kind == FlagKind::Int) {
      if (auto number = parseInt(*value); !number) {
        return Error{
            i18n::T("invalid value {{.Value}} for flag -{{.Name}}: {{.Error}}",
                    {{"Value", quote(*value)}, {"Name", name}, {"Error", number.error().message}})};
      }
    }
    // Repeats accumulate: "-t a -t b" gives StringList {a, b} and String b.
    line.values_[flag->LongName()].push_back(std::move(*value));
  }
  return line;
}

}  // namespace sdk::cli
