/*
 * Tests the command-line library in two layers: `Parse` against a table of argument lists with the
 * values or error messages they must yield, and `App::Run` for dispatch, help, version, unknown
 * commands and usage errors. `topicsCommand` supplies one definition with a flag of each
 * `FlagKind`, two of them with one-letter aliases. The `AppRun` fixture gives that definition and
 * a private-only command actions that append to `ran`, and puts both in an `App`. Each
 * `AppRun::Run` clears both streams first, so every check sees only the output of the latest run.
 */
#include "sdk/cli/cli.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using sdk::cli::App;
using sdk::cli::CommandDefinition;
using sdk::cli::CommandLine;
using sdk::cli::FlagKind;
using Strings = std::vector<std::string>;

// The "long, x" form of a flag name declares a one-letter alias. Here namespace and config have
// one and json and partitions do not, so the tests can read values by either name.
CommandDefinition topicsCommand() {
  return {.name = "topics",
          .usage = "tarnix ov topics [--filter FILTER] [--json]",
          .description = "List topics",
          .category = "ov",
          .flags = {{"namespace, n", FlagKind::Text, "Kubernetes namespace"},
                    {"json", FlagKind::Switch, "raw JSON output"},
                    {"partitions", FlagKind::Int, "partition count"},
                    {"config, c", FlagKind::TextList, "a config entry"}}};
}

// Every field after `error` has a default, so a row may stop early. Error rows give only args and
// message, and good rows stop after their last expectation that differs from the default.
struct ParseCase {
  Strings args;
  std::string error;  // empty for a good case
  Strings positional = {};
  std::string ns = {};
  // Kept apart from `json` because a switch can be set and still false, as "--json=false" is.
  bool jsonSet = false;
  bool json = false;
  std::int64_t partitions = 0;
  Strings configs = {};
};

// The table pins down the grammar: one or two dashes, a value after '=' or in the next argument,
// and a split at the first '=' only ("--n=a=b" gives "a=b"). A repeated flag's last value wins. A
// text flag swallows the next argument even if it looks like a flag ("-n --json"). A switch takes
// a value only through '=', so in "--json false" the word stays positional.
TEST(Parse, GrammarTable) {
  // More rules appear lower down. Integers may carry a sign and reach INT64_MAX, one past it is
  // "value out of range" rather than "parse error", and list values gather across both names.
  // Flags may sit between positionals, "--" ends flag parsing, and a lone "-" is positional. Error
  // messages always name the flag with a single dash, whatever was typed.
  const ParseCase cases[] = {
      {{}, ""},
      {{"--namespace", "v"}, "", {}, "v"},
      {{"--namespace=v"}, "", {}, "v"},
      {{"-namespace", "v"}, "", {}, "v"},
      {{"-namespace=v"}, "", {}, "v"},
      {{"-n", "v"}, "", {}, "v"},
      {{"-n=v"}, "", {}, "v"},
      {{"--n=a=b"}, "", {}, "a=b"},
      {{"-n", "a", "--namespace", "b"}, "", {}, "b"},
      {{"-n", "--json"}, "", {}, "--json"},
      {{"--json"}, "", {}, "", true, true},
      {{"--json=true"}, "", {}, "", true, true},
      {{"--json=false"}, "", {}, "", true, false},
      {{"--json", "false"}, "", {"false"}, "", true, true},
      {{"--partitions", "-5"}, "", {}, "", false, false, -5},
      {{"--partitions=+7"}, "", {}, "", false, false, 7},
      {{"-partitions", "9223372036854775807"}, "", {}, "", false, false, INT64_MAX},
      {{"--config", "a", "-c", "b", "--config=c=d"},
       "",
       {},
       "",
       false,
       false,
       0,
       {"a", "b", "c=d"}},
      {{"t1", "--json", "t2", "-n", "v", "t3"}, "", {"t1", "t2", "t3"}, "v", true, true},
      {{"t1", "--", "--json", "-n"}, "", {"t1", "--json", "-n"}},
      {{"-", "-n", "v"}, "", {"-"}, "v"},

      {{"-x"}, "flag provided but not defined: -x"},
      {{"t1", "--bogus=1"}, "flag provided but not defined: -bogus"},
      {{"--partitions", "abc"}, "invalid value \"abc\" for flag -partitions: parse error"},
      {{"--partitions="}, "invalid value \"\" for flag -partitions: parse error"},
      {{"--partitions", "1.5"}, "invalid value \"1.5\" for flag -partitions: parse error"},
      {{"--partitions", "9223372036854775808"},
       "invalid value \"9223372036854775808\" for flag -partitions: value out of range"},
      {{"--json=maybe"}, "invalid boolean value \"maybe\" for -json: parse error"},
      {{"t1", "-n"}, "flag needs an argument: -n"},
      {{"--partitions"}, "flag needs an argument: -partitions"},
      {{"---n", "v"}, "bad flag syntax: ---n"},
  };
  const CommandDefinition command = topicsCommand();
  for (const ParseCase& c : cases) {
    // Prints the argument list of the row that fails, since the rows carry no names.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    auto line = sdk::cli::Parse(command, c.args, "tarnix orvel");
    // Error rows check only the message, because a failed parse has no line whose accessors could
    // be read.
    if (!c.error.empty()) {
      ASSERT_FALSE(line.ok());
      EXPECT_EQ(line.error().message, c.error);
      continue;
    }
    ASSERT_TRUE(line.ok()) << line.error().message;
    EXPECT_EQ(line->Args(), c.positional);
    // Values are read by long name here but by alias in the `StringList("c")` check below, so both
    // lookups are exercised.
    EXPECT_EQ(line->String("namespace"), c.ns);
    EXPECT_EQ(line->IsSet("json"), c.jsonSet);
    EXPECT_EQ(line->Bool("json"), c.json);
    // An absent int flag reads as 0, which is why rows that do not mention partitions can leave
    // the default.
    EXPECT_EQ(line->Int("partitions"), c.partitions);
    EXPECT_EQ(line->StringList("c"), c.configs);
  }
}

// Setting a flag through its alias marks both names as set. Asking about a name the command never
// declared is not an error: it reads as unset and as an empty string.
TEST(Parse, IsSetByEitherNameAndNeverForUndeclaredFlags) {
  const CommandDefinition command = topicsCommand();
  auto line = sdk::cli::Parse(command, {"-n", "v"});
  ASSERT_TRUE(line.ok());
  EXPECT_TRUE(line->IsSet("namespace"));
  EXPECT_TRUE(line->IsSet("n"));
  EXPECT_FALSE(line->IsSet("config"));
  EXPECT_FALSE(line->IsSet("filter"));
  EXPECT_EQ(line->String("filter"), "");
}

class AppRun : public ::testing::Test {
 protected:
  AppRun() {
    CommandDefinition topics = topicsCommand();
    // Records the command name, the app name and the namespace read through its alias, so one
    // string shows that the action got the parsed line of the right app.
    topics.action = [this](const CommandLine& line) {
      ran.push_back(line.command().name + " " + line.AppName() + " " + line.String("n"));
      return 0;
    };
    // Private-only yet still run and listed by `App::Run`, as the tests below show. Its status 4
    // proves that the action's return value becomes the run's.
    CommandDefinition geo{.name = "geo-clusters",
                          .usage = "tarnix ov geo-clusters",
                          .description = "List geo-replication clusters",
                          .category = "ov",
                          .privateOnly = true,
                          .action = [this](const CommandLine&) {
                            ran.push_back("geo-clusters");
                            return 4;
                          }};
    // The order of this vector is the order in which kAppHelp lists the commands under their
    // category.
    app.commands = {topics, geo};
  }

  // The "orvel" put in front stands where a program name would be. The help and version texts show
  // `app.name` instead, as kAppHelp does.
  int Run(Strings args) {
    out.str("");
    err.str("");
    args.insert(args.begin(), "orvel");
    return app.Run(args, out, err);
  }

  App app{.name = "tarnix orvel", .version = "1.0.0 (1905130650)", .usage = "Manage Orvel"};
  std::ostringstream out;
  std::ostringstream err;
  Strings ran;
};

// The built-in help command is listed first, then each category with its commands, one column wide
// enough for the longest name. The private-only geo-clusters appears too.
constexpr const char* kAppHelp =
    "NAME:\n"
    "   tarnix orvel - Manage Orvel\n"
    "\n"
    "USAGE:\n"
    "   tarnix orvel command [arguments...]\n"
    "\n"
    "VERSION:\n"
    "   1.0.0 (1905130650)\n"
    "\n"
    "COMMANDS:\n"
    "   help, h          show the commands, or one command's help\n"
    "\n"
    "   ov:\n"
    "     topics         List topics\n"
    "     geo-clusters   List geo-replication clusters\n"
    "\n"
    "GLOBAL OPTIONS:\n"
    "   --help, -h      show help\n"
    "   --version, -v   print the version\n";

// The options appear in declaration order. Flags that take a value get a "value" placeholder on
// both names, and a help switch is added at the end.
constexpr const char* kTopicsHelp =
    "NAME:\n"
    "   tarnix orvel topics - List topics\n"
    "\n"
    "USAGE:\n"
    "   tarnix ov topics [--filter FILTER] [--json]\n"
    "\n"
    "OPTIONS:\n"
    "   --namespace value, -n value   Kubernetes namespace\n"
    "   --json                        raw JSON output\n"
    "   --partitions value            partition count\n"
    "   --config value, -c value      a config entry\n"
    "   --help, -h                    show help\n";

TEST_F(AppRun, RunsTheCommandWithItsParsedLine) {
  EXPECT_EQ(Run({"topics", "t1", "-n", "v"}), 0);
  EXPECT_EQ(ran, Strings{"topics tarnix orvel v"});
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(Run({"geo-clusters"}), 4) << "the action's status is the run's";
}

// An unknown name fails with status 3 before its flags are parsed, so "--json" after it is never
// read. "help nope" fails the same way, and nothing goes to standard output.
TEST_F(AppRun, UnknownCommandIsStatus3) {
  for (const Strings& args : {Strings{"nope", "--json"}, Strings{"help", "nope"}}) {
    EXPECT_EQ(Run(args), 3);
    EXPECT_EQ(err.str(), "No help topic for 'nope'\n");
    EXPECT_EQ(out.str(), "");
  }
  EXPECT_TRUE(ran.empty());
}

// A typo gets the nearest names (two edits, a swap of neighbours counting as one, or the
// start of a name); a known command that is not offered says why instead. Still status 3.
TEST_F(AppRun, UnknownCommandSuggestsTheNearestOrSaysWhyItIsNotOffered) {
  // A second command close to the typo makes the plural form "Did you mean one of these?" appear.
  // A single match uses "Did you mean this?".
  app.commands.push_back(
      CommandDefinition{.name = "topic", .usage = "", .description = "", .category = "ov"});
  // A name listed here is answered with its own message, not with suggestions.
  app.unavailable = {{"schemas", "'schemas' is offered elsewhere."}};
  // "topcis" is a swap of neighbours, "geo-cluster" is one edit away and "geo" is the start of a
  // name. "tpx" matches nothing.
  struct Case {
    Strings args;
    std::string err;
  } cases[] = {
      {{"topcis"}, "No help topic for 'topcis'\n\nDid you mean one of these?\n\ttopics\n\ttopic\n"},
      {{"help", "geo-cluster"},
       "No help topic for 'geo-cluster'\n\nDid you mean this?\n\tgeo-clusters\n"},
      {{"geo"}, "No help topic for 'geo'\n\nDid you mean this?\n\tgeo-clusters\n"},
      {{"tpx"}, "No help topic for 'tpx'\n"},
      {{"schemas", "--json"}, "No help topic for 'schemas'\n'schemas' is offered elsewhere.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 3);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(out.str(), "");
  }
  EXPECT_TRUE(ran.empty());
}

// A usage error still returns 0 and writes to standard output: the parser's message, a blank line
// and the command's help. The action does not run.
TEST_F(AppRun, UsageErrorPrintsCommandHelpAndSkipsTheAction) {
  EXPECT_EQ(Run({"topics", "t1", "-x"}), 0);
  EXPECT_EQ(out.str(),
            std::string("Incorrect Usage: flag provided but not defined: -x\n\n") + kTopicsHelp);
  EXPECT_EQ(Run({"topics", "--partitions", "abc"}), 0);
  EXPECT_TRUE(out.str().starts_with(
      "Incorrect Usage: invalid value \"abc\" for flag -partitions: parse error\n\nNAME:\n"));
  EXPECT_TRUE(ran.empty());
}

// With no arguments, "help", "h" and "--help" print the app help. "help topics" and the command's
// own -h or --help, even after a positional, print the command help. No action runs.
TEST_F(AppRun, HelpForms) {
  for (const Strings& args : {Strings{}, Strings{"help"}, Strings{"h"}, Strings{"--help"}}) {
    EXPECT_EQ(Run(args), 0);
    EXPECT_EQ(out.str(), kAppHelp) << ::testing::PrintToString(args);
  }
  for (const Strings& args :
       {Strings{"help", "topics"}, Strings{"topics", "-h"}, Strings{"topics", "t1", "--help"}}) {
    EXPECT_EQ(Run(args), 0);
    EXPECT_EQ(out.str(), kTopicsHelp) << ::testing::PrintToString(args);
  }
  // Private-only commands have the help switch too.
  EXPECT_EQ(Run({"geo-clusters", "-h"}), 0);
  EXPECT_TRUE(out.str().starts_with("NAME:\n   tarnix orvel geo-clusters - List geo-replication"));
  // A command without flags lists only the help switch under OPTIONS.
  EXPECT_TRUE(out.str().ends_with("OPTIONS:\n   --help, -h   show help\n"));
  EXPECT_TRUE(ran.empty());
}

TEST_F(AppRun, Version) {
  for (const char* flag : {"--version", "-v"}) {
    EXPECT_EQ(Run({flag}), 0);
    // The format is the app name, the word "version", then the version string as given.
    EXPECT_EQ(out.str(), "tarnix orvel version 1.0.0 (1905130650)\n");
  }
}

}  // namespace
