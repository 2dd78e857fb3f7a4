// What every command line goes through before a command's own code: configuration loading,
// parsing, mode and language.
#include <gtest/gtest.h>

#include <fstream>

#include "process/harness.h"

namespace testing_orvel {
namespace {

// Each case writes an unclosed JSON object into one of the two files. The run must exit 1,
// standard error must start with "configuration error: ", and the file's bytes must be unchanged
// afterwards, so a file that fails to parse is never rewritten.
TEST(Dispatch, BrokenConfigurationEndsTheRunAndIsLeftAsItWas) {
  struct Case {
    const char* name;
    bool settings;  // break the settings file instead of the host configuration
  } cases[] = {{"host configuration", false}, {"settings file", true}};
  for (const auto& c : cases) {
    TempHome home;
    const std::string broken = "{\"CloudName\": \"hoxa\",";
    auto file = c.settings ? home.SettingsFile() : home.HostConfigFile();
    // When the settings file is the broken one, the host configuration is written valid with an
    // empty cloud name, so the failure can only come from the settings file.
    if (c.settings) home.WriteHostConfig({{"CloudName", ""}});
    // The settings file's directory may not exist yet in a fresh TempHome, and std::ofstream does
    // not create directories.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << broken;
    auto r = RunOrvel(home, {"topics"});
    EXPECT_EQ(r.status, 1) << c.name;
    // rfind with position 0 can only match at the very start, so this checks that standard error
    // begins with the prefix.
    EXPECT_EQ(r.err.rfind("configuration error: ", 0), 0u) << c.name << ": " << r.err;
    EXPECT_EQ(ReadFile(file), broken) << c.name;
  }
}

// The statuses the parser ends with: 3 when no command matches, 0 for a bad flag, a bad value,
// help, no arguments or --version. Usage text goes to standard output, and the "not found" texts
// go to standard error.
TEST(Dispatch, ParserStatuses) {
  struct Case {
    const char* cloud;
    std::vector<std::string> args;
    int status;
    const char* out;  // expected in standard output; "": nothing there
    const char* err;  // expected in standard error; "": nothing there
  } cases[] = {
      {"", {"nope"}, 3, "", "No help topic for 'nope'"},
      {"hoxa",
       {"geo-clusters"},
       3,
       "",
       "No help topic for 'geo-clusters'\n'geo-clusters' is offered only on the private platform "
       "(tarnix ov geo-clusters); the public cloud does not offer it.\n"},
      {"",
       {"topic-crate"},
       3,
       "",
       "No help topic for 'topic-crate'\n\nDid you mean this?\n\ttopic-create\n"},
      {"", {"topics", "--bogus"}, 0, "Incorrect Usage: flag provided but not defined: -bogus", ""},
      {"", {"topic-create", "--partitions", "x"}, 0, "Incorrect Usage: invalid value", ""},
      {"", {"geo-clusters", "-h"}, 0, "tarnix ov geo-clusters", ""},
      {"", {}, 0, "tarnix orvel", ""},
      {"vd", {}, 0, "vd orvel", ""},
      {"", {"--version"}, 0, "1.0.0 (1905130650)", ""},
  };
  for (const auto& c : cases) {
    TempHome home;
    home.WriteHostConfig({{"CloudName", c.cloud}});
    auto r = RunOrvel(home, c.args);
    // Labels each failure with the first argument, or with "(none)" when the case has no
    // arguments.
    std::string line = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(r.status, c.status) << line << "\n" << r.out << r.err;
    // An empty expectation means the stream stays empty.
    if (*c.out == '\0') {
      EXPECT_EQ(r.out, "") << line;
    } else {
      // Expectations are fragments, so find is used rather than equality, and the rest of the
      // output may vary.
      EXPECT_NE(r.out.find(c.out), std::string::npos) << line << ": " << r.out;
    }
    if (*c.err == '\0') {
      EXPECT_EQ(r.err, "") << line;
    } else {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << line << ": " << r.err;
    }
  }
}

// A bad flag still exits 0. Its message, a blank line and then the command's own help (which lists
// --filter) all go to standard output, and the empty standard error shows the command body never
// ran.
TEST(Dispatch, UsageErrorShowsTheCommandHelpAndRunsNothing) {
  TempHome home;
  auto r = RunOrvel(home, {"topics", "--bogus"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Incorrect Usage: flag provided but not defined: -bogus\n\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("--filter"), std::string::npos) << "command help expected: " << r.out;
  EXPECT_EQ(r.err, "") << "the command must not have run";
}

TEST(Dispatch, InitInPrivateModeNeedsThePlatformConfiguration) {
  TempHome home;  // no private platform files at all
  // Nothing is written into the home, so loading finds no tarnix.json and init exits 1 with the
  // loading failure on standard error.
  auto r = RunOrvel(home, {"init"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("FAILED\nThere was a problem loading the local Tarnis configuration:\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("tarnix.json"), std::string::npos) << r.err;
}

// Only the host configuration is written, so topics fails inside the plug-in yet exits 0. Its
// FAILED line must come first on standard error in the host's language, followed by a translated
// explanation.
TEST(Dispatch, MessagesFollowTheHostLocale) {
  struct Case {
    const char* locale;
    const char* failed;
    const char* problem;
  } cases[] = {
      {"fr_FR", "ÉCHEC\n", "Un problème est survenu"},
      {"ja_JP", "失敗\n", "プラグイン"},
  };
  for (const auto& c : cases) {
    TempHome home;
    home.WriteHostConfig({{"CloudName", ""}, {"Locale", c.locale}});
    auto r = RunOrvel(home, {"topics"});
    EXPECT_EQ(r.status, 0) << c.locale;
    // Anchored at position 0: the translated failure word must open standard error.
    EXPECT_EQ(r.err.rfind(c.failed, 0), 0u) << c.locale << ": " << r.err;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << c.locale << ": " << r.err;
  }
}

// The parser's own words follow the host's locale too, and a locale written another way than
// a catalog's name ("de", "zh_CN", "ja-JP") is read as the system's locale would be.
TEST(Dispatch, TheParserSpeaksTheHostLanguage) {
  // onErr picks the stream that must hold the text: true for standard error, false for standard
  // output.
  struct Case {
    const char* locale;
    std::vector<std::string> args;
    bool onErr;
    std::string text;
  } cases[] = {
      {"de",
       {"topics", "--bogus"},
       false,
       "Falsche Verwendung: Flag angegeben, aber nicht definiert: -bogus\n\nNAME:\n   tarnix "
       "orvel topics - "},
      {"de", {"topics", "--bogus"}, false, "\nOPTIONEN:\n"},
      {"zh_CN", {"nope"}, true, "没有关于 'nope' 的帮助主题\n"},
      {"ja-JP", {}, false, "\nグローバル・オプション:\n   --help, -h      ヘルプを表示する\n"},
      {"fr_FR", {"topic-crate"}, true, "Vouliez-vous dire celle-ci ?\n\ttopic-create\n"},
  };
  for (const auto& c : cases) {
    TempHome home;
    home.WriteHostConfig({{"CloudName", ""}, {"Locale", c.locale}});
    auto r = RunOrvel(home, c.args);
    // The two "de" cases check two fragments of the same usage-error output, one the header with
    // the command name and one the translated options heading.
    EXPECT_NE((c.onErr ? r.err : r.out).find(c.text), std::string::npos) << c.locale << ":\n"
                                                                         << r.out << r.err;
  }
}

TEST(Dispatch, ColourSequencesOnlyWhenAskedForOrOnATerminal) {
  // The empty string stands for "variable not set".
  for (const char* setting : {"true", "false", ""}) {
    TempHome home;
    // TempHome builds the child's environment from scratch, so skipping this leaves HOXA_COLOR
    // absent rather than inherited.
    if (*setting) home.env["HOXA_COLOR"] = setting;
    auto r = RunOrvel(home, {"topics"});
    // Run's standard error is a pipe, not a terminal, so only the explicit "true" may produce the
    // escape sequences around FAILED.
    bool coloured = r.err.find("\x1b[31;1mFAILED\x1b[0m") != std::string::npos;
    EXPECT_EQ(coloured, std::string(setting) == "true") << "HOXA_COLOR=" << setting << r.err;
  }
}

}  // namespace
}  // namespace testing_orvel
