// Dispatch of an application's command line, and the help texts it prints.
#include <algorithm>
#include <ostream>
#include <sstream>
#include <utility>

#include "sdk/cli/cli.h"
#include "sdk/i18n/i18n.h"
#include "sdk/terminal/outcome.h"

namespace sdk::cli {

namespace {

// The left text of the built-in help row at the top of the command list.
constexpr std::string_view kHelpNames = "help, h";

struct Row {
  std::string left;
  std::string right;
};

// Rows with their right-hand texts aligned in one column.
void writeRows(std::ostream& out, const std::vector<Row>& rows, std::string_view indent,
               std::size_t width) {
  // Right-hand texts start three columns past `width`, which must be at least each left text's
  // length: with width 10, "help, h" (7 characters) gets 6 spaces.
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

// "name - text", or just the name when there is no text.
std::string titled(std::string_view name, std::string_view text) {
  return text.empty() ? std::string(name) : std::string(name) + " - " + std::string(text);
}

// "--namespace value, -n value": one dash for one-letter names, "value" after value flags.
std::string optionSyntax(const FlagDefinition& flag) {
  std::string syntax;
  // Empty names are skipped, so a flag without an alias lists only its long name.
  for (const std::string& name : {flag.LongName(), flag.Alias()}) {
    if (name.empty()) continue;
    if (!syntax.empty()) syntax += ", ";
    syntax += (name.size() == 1 ? "-" : "--") + name;
    if (flag.HasValue()) syntax += " value";
  }
  return syntax;
}

void writeCommandHelp(std::ostream& out, const std::string& appName,
                      const CommandDefinition& command) {
  out << i18n::T("NAME:") << "\n   " << titled(appName + " " + command.name, command.description)
      << "\n\n";
  out << i18n::T("USAGE:") << "\n   " << command.usage << "\n\n";
  std::vector<Row> options;
  for (const FlagDefinition& flag : command.flags)
    options.push_back({optionSyntax(flag), flag.usage});
  // The help switch comes last for every command; its usage is translated here, while the
  // command's own flag usages are printed as given.
  options.push_back({optionSyntax(HelpFlag()), i18n::T(HelpFlag().usage)});
  out << i18n::T("OPTIONS:") << "\n";
  writeRows(out, options, "   ", widest(options));
}

void writeAppHelp(std::ostream& out, const App& app) {
  out << i18n::T("NAME:") << "\n   " << titled(app.name, app.usage) << "\n\n";
  out << i18n::T("USAGE:") << "\n   " << app.name << " " << i18n::T("command [arguments...]")
      << "\n\n";
  out << i18n::T("VERSION:") << "\n   " << app.version << "\n\n";

  // Commands without a category come first, then one group per category in order of appearance.
  std::vector<Row> loose{
      {std::string(kHelpNames), i18n::T("show the commands, or one command's help")}};
  // A vector rather than a map keeps categories in the order their first command appears.
  std::vector<std::pair<std::string, std::vector<Row>>> groups;
  for (const CommandDefinition& command : app.commands) {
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
  // Category rows sit two columns deeper, so they count two wider here; writing them with width -
  // 2 under the deeper indent lines their texts up with the loose rows.
  std::size_t width = widest(loose);
  for (const auto& [category, rows] : groups) width = std::max(width, widest(rows) + 2);

  out << i18n::T("COMMANDS:") << "\n";
  writeRows(out, loose, "   ", width);
  for (const auto& [category, rows] : groups) {
    out << "\n   " << category << ":\n";
    writeRows(out, rows, "     ", width - 2);
  }

  std::vector<Row> global{{"--help, -h", i18n::T("show help")},
                          {"--version, -v", i18n::T("print the version")}};
  out << "\n" << i18n::T("GLOBAL OPTIONS:") << "\n";
  writeRows(out, global, "   ", widest(global));
}

// The edit distance of `a` and `b`, a swap of two neighbours counting as one edit ("topcis").
std::size_t distance(std::string_view a, std::string_view b) {
  // Optimal string alignment: d[i][j] is the cost of turning the first i characters of a into the
  // first j of b, with the first row and column counting pure insertions or deletions.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // An adjacent swap costs one edit: "topcis" against "topics" gives 1, not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The commands a mistyped `name` most likely meant: those within two edits of it, nearest
// first, and those it begins (at least three characters of the name typed).
std::vector<std::string> nearestCommands(const App& app, const std::string& name) {
  std::vector<std::pair<std::size_t, std::string>> near;
  for (const CommandDefinition& command : app.commands) {
    std::size_t edits = distance(name, command.name);
    // A prefix match can be many edits away: "sch" against "schemas" is 4 edits yet is still
    // offered.
    if (edits <= 2 || (name.size() >= 3 && command.name.starts_with(name))) {
      near.emplace_back(edits, command.name);
    }
  }
  // Stable, so names at the same distance keep the application's order.
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (auto& [edits, command] : near) names.push_back(std::move(command));
  return names;
}

// A command that is not offered says why, when the application knows; a typo gets the
// nearest names. The status stays that of an unknown command.
int unknownTopic(std::ostream& err, const App& app, const std::string& name) {
  err << i18n::T("No help topic for '{{.Name}}'", {{"Name", name}}) << "\n";
  // A known reason replaces the suggestions.
  if (auto why = app.unavailable.find(name); why != app.unavailable.end()) {
    err << why->second << "\n";
    return 3;
  }
  auto near = nearestCommands(app, name);
  if (near.empty()) return 3;
  err << "\n"
      << i18n::T(near.size() == 1 ? "Did you mean this?" : "Did you mean one of these?") << "\n";
  for (const std::string& command : near) err << "\t" << command << "\n";
  return 3;
}

}  // namespace

std::string CommandHelp(const CommandDefinition& command, const std::string& appName) {
  std::ostringstream out;
  writeCommandHelp(out, appName, command);
  return out.str();
}

int App::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) const {
  // args[0] is the program name, so a line with no command shows the application help.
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
                        [&](const CommandDefinition& c) { return c.name == wanted; });
  };
  // Checked before the command lookup, so a command named "help" or "h" is never reached.
  if (first == "help" || first == "h") {
    if (args.size() < 3) {
      writeAppHelp(out, *this);
      return 0;
    }
    auto command = find(args[2]);
    if (command == commands.end()) return unknownTopic(err, *this, args[2]);
    writeCommandHelp(out, name, *command);
    return 0;
  }

  auto command = find(first);
  if (command == commands.end()) return unknownTopic(err, *this, first);
  // The command's own arguments start after its name.
  auto line = Parse(*command, {args.begin() + 2, args.end()}, name);
  // A parse failure reports the usage error, prints the message and the command's help, and
  // returns status 0.
  if (!line) {
    terminal::ReportUsageError();
    out << i18n::T("Incorrect Usage: {{.Error}}", {{"Error", line.error().message}}) << "\n\n";
    writeCommandHelp(out, name, *command);
    return 0;
  }
  // Every command accepts --help, because CommandLine::Find falls back to HelpFlag.
  if (line->Bool(HelpFlag().LongName())) {
    writeCommandHelp(out, name, *command);
    return 0;
  }
  // A command without an action does nothing and returns 0.
  return command->action ? command->action(*line) : 0;
}

}  // namespace sdk::cli
