// The shared steps of admin commands that no built command exercises yet.
#include "plugin/commands/skeleton.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orvel {
namespace {

// Streams are declared before ui, so they already exist when the UI is built over them. false
// marks the input as not a terminal.
struct Terminal {
  explicit Terminal(const std::string& input) : in(input), ui(in, out, err, false) {}
  std::istringstream in;
  std::ostringstream out, err;
  sdk::terminal::UI ui;
};

TEST(ConfirmUnlessForced, OnlyAYesOrForceGoesAhead) {
  struct Case {
    bool force;
    const char* input;
    bool goesAhead;
  } cases[] = {
      {true, "", true},     {false, "y\n", true},  {false, "yes\n", true},
      {false, "\n", false}, {false, "n\n", false}, {false, "", false},  // unreadable: no
  };
  // Only y or yes confirms. An empty line, n, or input that ends before any line cancels, and
  // force skips the question altogether.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.force << " '" << c.input << "'");
    Terminal t(c.input);
    EXPECT_EQ(ConfirmUnlessForced(t.ui, c.force, "Really delete topic 't'?", "Delete canceled"),
              c.goesAhead);
    const std::string out = t.out.str();
    // The question is shown exactly when not forced, and the cancel message ends the output
    // exactly when the step does not go ahead.
    EXPECT_EQ(out.find("Really delete") != std::string::npos, !c.force) << out;
    EXPECT_EQ(out.ends_with("Delete canceled\n"), !c.goesAhead) << out;
  }
}

TEST(ShowDone, TheFailureOrTheMessageThenOk) {
  Terminal done("");
  ShowDone(done.ui, std::nullopt, "Topic t deleted successfully");
  EXPECT_EQ(done.out.str(), "Topic t deleted successfully\nOK\n");
  EXPECT_EQ(done.err.str(), "");

  Terminal failed("");
  ShowDone(failed.ui, sdk::Error{"no such topic"}, "Topic t deleted successfully");
  EXPECT_EQ(failed.out.str(), "");
  // A failure shows FAILED and a fixed API_REQUEST_FAILURE line, not the error's own text, and
  // nothing reaches standard output.
  EXPECT_EQ(failed.err.str(), "FAILED\nAPI_REQUEST_FAILURE\n\n");
}

TEST(RequireSubject, FlagThenFirstArgumentElseTheFailureWithHelpWhenAsked) {
  sdk::cli::CommandDefinition command{
      .name = "group-delete", .usage = "u", .description = "d", .category = "ov"};
  // The third argument is the command path used in help, which makes the NAME line read tarnix
  // orvel group-delete.
  auto line = sdk::cli::Parse(command, {}, "tarnix orvel");
  ASSERT_TRUE(line);
  Terminal t("");
  // With an empty flag value and no argument, it returns nullopt and prints the message as a
  // failure. Because the last argument is true, it also prints the command's help on standard
  // output.
  EXPECT_EQ(RequireSubject(t.ui, *line, "", "required", true), std::nullopt);
  EXPECT_EQ(t.err.str(), "FAILED\nrequired\n\n");
  EXPECT_EQ(t.out.str().rfind("NAME:\n   tarnix orvel group-delete - d\n", 0), 0u) << t.out.str();

  auto withArgument = sdk::cli::Parse(command, {"g1", "g2"}, "tarnix orvel");
  ASSERT_TRUE(withArgument);
  // The first positional argument is used when the flag value is empty, and a non-empty flag value
  // wins over any argument.
  EXPECT_EQ(RequireSubject(t.ui, *withArgument, "", "required"), "g1");
  EXPECT_EQ(RequireSubject(t.ui, *withArgument, "flag", "required"), "flag");
}

}  // namespace
}  // namespace orvel
