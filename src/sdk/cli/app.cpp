// Dispatch of an application's command line, and the help texts it prints.
#include <algorithm>
#include <ostream>
#include <sstream>
#include <utility>

#include "sdk/cli/cli.h"
#include "sdk/terminal/outcome.h"

namespace sdk::cli {

namespace {

constexpr std::string_view kHelpNames = "help, h";
constexpr std::string_view kHelpUsage = "show the commands, or one command's help";

struct Row {
  std::string left;
  std::string right;
};

// Rows with their right-hand texts aligned in one column.
void writeRows(std::ostream& out, const std::vector<Row>& rows, std::string_view indent,
               std::size_t width) {
  for (const Row& row : rows) {
    out << indent << row.left;
    if (!row.right.empty()) out << std::string(width - row.left.size() + 3, ' ') << row.right;
    out << '\n';
  }
}

std::size_t widest(const std::vector<Row>& rows) {
  std::size_t width = 0;
  for (const Row& row : rows) width = std::max(width, row.left.size());
  return width;
}

std::string titled(std::string_view name, std::string_view text) {
  return text.empty() ? std::string(name) : std::string(name) + " - " + std::string(text);
}

// "--namespace value, -n value": one dash for one-letter names, "value" after value flags.
std::string optionSyntax(const Flag& flag) {
  std::string syntax;
  for (const std::string& name : {flag.LongName(), flag.Alias()}) {
    if (name.empty()) continue;
    if (!syntax.empty()) syntax += ", ";
    syntax += (name.size() == 1 ? "-" : "--") + name;
    if (flag.HasValue()) syntax += " value";
  }
  return syntax;
}

void writeCommandHelp(std::ostream& out, const std::string& appName, const Command& command) {
  out << "NAME:\n   " << titled(appName + " " + command.name, command.description) << "\n\n";
  out << "USAGE:\n   " << command.usage << "\n\n";
  std::vector<Row> options;
  for (const Flag& flag : command.flags) options.push_back({optionSyntax(flag), flag.usage});
  options.push_back({optionSyntax(HelpFlag()), HelpFlag().usage});
  out << "OPTIONS:\n";
  writeRows(out, options, "   ", widest(options));
}

void writeAppHelp(std::ostream& out, const App& app) {
  out << "NAME:\n   " << titled(app.name, app.usage) << "\n\n";
  out << "USAGE:\n   " << app.name << " command [arguments...]\n\n";
  out << "VERSION:\n   " << app.version << "\n\n";

  // Commands without a category come first, then one group per category in order of appearance.
  std::vector<Row> loose{{std::string(kHelpNames), std::string(kHelpUsage)}};
  std::vector<std::pair<std::string, std::vector<Row>>> groups;
  for (const Command& command : app.commands) {
    Row row{command.name, command.description};
    if (command.category.empty()) {
      loose.push_back(row);
      continue;
    }
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& g) { return g.first == command.category; });
    if (group == groups.end()) group = groups.insert(groups.end(), {command.category, {}});
    group->second.push_back(row);
  }
  std::size_t width = widest(loose);
  for (const auto& [category, rows] : groups) width = std::max(width, widest(rows) + 2);

  out << "COMMANDS:\n";
  writeRows(out, loose, "   ", width);
  for (const auto& [category, rows] : groups) {
    out << "\n   " << category << ":\n";
    writeRows(out, rows, "     ", width - 2);
  }

  std::vector<Row> global{{"--help, -h", "show help"}, {"--version, -v", "print the version"}};
  out << "\nGLOBAL OPTIONS:\n";
  writeRows(out, global, "   ", widest(global));
}

int unknownTopic(std::ostream& err, const std::string& name) {
  err << "No help topic for '" << name << "'\n";
  return 3;
}

}  // namespace

std::string CommandHelp(const Command& command, const std::string& appName) {
  std::ostringstream out;
  writeCommandHelp(out, appName, command);
  return out.str();
}

int App::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) const {
  if (args.size() < 2 || args[1] == "-h" || args[1] == "--help") {
    writeAppHelp(out, *this);
    return 0;
  }
  const std::string& first = args[1];
  if (first == "-v" || first == "--version") {
    out << name << " version " << version << '\n';
    return 0;
  }

  auto find = [this](const std::string& wanted) {
    return std::find_if(commands.begin(), commands.end(),
                        [&](const Command& c) { return c.name == wanted; });
  };
  if (first == "help" || first == "h") {
    if (args.size() < 3) {
      writeAppHelp(out, *this);
      return 0;
    }
    auto command = find(args[2]);
    if (command == commands.end()) return unknownTopic(err, args[2]);
    writeCommandHelp(out, name, *command);
    return 0;
  }

  auto command = find(first);
  if (command == commands.end()) return unknownTopic(err, first);
  auto line = Parse(*command, {args.begin() + 2, args.end()}, name);
  if (!line) {
    terminal::ReportUsageError();
    out << "Incorrect Usage: " << line.error().message << "\n\n";
    writeCommandHelp(out, name, *command);
    return 0;
  }
  if (line->Bool(HelpFlag().LongName())) {
    writeCommandHelp(out, name, *command);
    return 0;
  }
  return command->action ? command->action(*line) : 0;
}

}  // namespace sdk::cli
