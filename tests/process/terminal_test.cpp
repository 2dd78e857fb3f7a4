// The real executable on a real terminal (a tmux session running bash), read back as the
// screen a person sees: questions answered by keystrokes, hidden input, colours and wide
// characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "adminapi/server.h"
#include "process/harness.h"
#include "process/tmux.h"

namespace testing_orvel {
namespace {

const std::string kOrvel = ORVEL_BINARY;
const std::string kProbe = TERMINAL_PROBE;

class TerminalTest : public ::testing::Test {
 protected:
  // An admin API with `seed` topics, a private-mode home pointing at it, and a terminal.
  void Start(int seed) {
    server_ = std::make_unique<adminapi::Server>(adminapi::Options{.seed = seed});
    ASSERT_EQ(server_->Start(), std::nullopt);
    home_.WriteSettings({{"api-url", server_->URL()}});
    home_.WriteTarnix({{"access-token", "tok"}}, nlohmann::json::object());
    terminal_ = std::make_unique<TerminalSession>(home_);
    ASSERT_TRUE(terminal_->Started()) << terminal_->StartError();
  }

  // Types `command` followed by an echo of `status`, and returns the mark the echo shows
  // before the status ("ended3="). The typed line itself does not show the mark, so it
  // appears only once the command has ended.
  std::string Type(const std::string& command, const std::string& status = "$?") {
    std::string n = std::to_string(++commands_);
    terminal_->TypeLine(command + "; echo \"ended\"\"" + n + "=" + status + "\"");
    return "ended" + n + "=";
  }

  // Runs `command` on a cleared screen and returns the screen once it has ended.
  std::string RunOnClearScreen(const std::string& command, bool withColors = false) {
    return terminal_->WaitFor(Type("clear; " + command), withColors);
  }

  // Switches to Debian's sh, interactive with job control. Unlike bash it leaves the terminal
  // modes as the programs it runs left them, so `stty -a` shows what they left behind.
  void UsePlainShell() {
    terminal_->TypeLine("PS1='sh> ' sh -i");
    terminal_->WaitFor("sh> ");
  }

  std::string File(const std::string& name) { return ReadFile(home_.root() / name); }
  std::string Path(const std::string& name) { return (home_.root() / name).string(); }

  TempHome home_;
  std::unique_ptr<adminapi::Server> server_;
  std::unique_ptr<TerminalSession> terminal_;
  int commands_ = 0;
};

bool HasEscapes(const std::string& text) { return text.find("\x1b[") != std::string::npos; }

TEST_F(TerminalTest, PagingQuestionIsOnTheScreenWhenTheListingIsPiped) {
  Start(45);  // three pages
  std::string ended = Type(kOrvel + " topics | tee " + Path("piped"), "${PIPESTATUS[0]}");
  std::string screen = terminal_->WaitFor("Show next page? (2 of 3)");
  ASSERT_NE(screen.find("Show next page? (2 of 3)"), std::string::npos) << screen;
  terminal_->TypeLine("y");
  screen = terminal_->WaitFor("Show next page? (3 of 3)");
  ASSERT_NE(screen.find("demo-topic-40"), std::string::npos) << screen;
  terminal_->TypeLine("n");
  screen = terminal_->WaitFor(ended);
  EXPECT_NE(screen.find(ended + "0"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("demo-topic-41"), std::string::npos) << screen;

  const std::string piped = File("piped");
  EXPECT_NE(piped.find("demo-topic-40   \nOK\n"), std::string::npos) << piped;
  EXPECT_EQ(piped.find("Show next page"), std::string::npos) << piped;
}

TEST_F(TerminalTest, ColoursAreDecidedForEachStream) {
  Start(3);
  const std::string topic = kOrvel + " topic --name demo-topic-1";
  const std::string missing = kOrvel + " topic --name missing";

  // On the terminal: "OK" in bold green, "FAILED" in bold red even with the output redirected.
  std::string screen = RunOnClearScreen(topic, true);
  EXPECT_TRUE(std::regex_search(screen, std::regex("\x1b\\[[0-9;]*32m[^\n]*OK"))) << screen;
  screen = RunOnClearScreen(missing + " > " + Path("out"), true);
  EXPECT_TRUE(std::regex_search(screen, std::regex("\x1b\\[[0-9;]*31m[^\n]*FAILED"))) << screen;

  for (const std::string off : {"NO_COLOR=1 ", "TERM=dumb "}) {
    SCOPED_TRACE(off);
    screen = RunOnClearScreen(off + topic + "; " + off + missing, true);
    EXPECT_NE(screen.find("FAILED"), std::string::npos) << screen;
    EXPECT_FALSE(HasEscapes(screen)) << screen;
  }

  // Redirected streams stay plain while the other one is a terminal.
  RunOnClearScreen(topic + " > " + Path("out") + "; " + missing + " 2> " + Path("err"));
  EXPECT_NE(File("out").find("OK"), std::string::npos);
  EXPECT_FALSE(HasEscapes(File("out"))) << File("out");
  EXPECT_NE(File("err").find("FAILED"), std::string::npos);
  EXPECT_FALSE(HasEscapes(File("err"))) << File("err");

  // The host's switch wins over the common conventions.
  RunOnClearScreen("HOXA_COLOR=true NO_COLOR=1 " + topic + " > " + Path("out"));
  EXPECT_TRUE(HasEscapes(File("out"))) << File("out");
}

// The screen column where each cell of `line` starts; cells are parted by three blanks, and
// every non-ASCII character of these tables is a wide one.
std::vector<int> CellColumns(const std::string& line) {
  std::vector<int> columns;
  int column = 0;
  int blanks = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = line[i];
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    if (c != ' ' && (columns.empty() || blanks >= 3)) columns.push_back(column);
    blanks = c == ' ' ? blanks + 1 : 0;
    column += c < 0x80 ? 1 : 2;
  }
  return columns;
}

TEST_F(TerminalTest, WideCharactersLineUpInATable) {
  Start(3);
  home_.WriteHostConfig({{"Locale", "ja_JP"}});
  std::string screen = RunOnClearScreen(kOrvel + " topic --name demo-topic-1");
  std::istringstream lines(screen);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  // The partition table: a Japanese header row, then rows starting with the partition number.
  auto header = std::find_if(rows.begin(), rows.end(),
                             [](const std::string& l) { return l.find(" ID   ") != l.npos; });
  ASSERT_NE(header, rows.end()) << screen;
  ASSERT_NE(header + 1, rows.end());
  std::vector<int> want = CellColumns(*header);
  ASSERT_EQ(want.size(), 4u) << *header;
  EXPECT_EQ(CellColumns(*(header + 1)), want) << screen;
  EXPECT_EQ(CellColumns(*(header + 3)), want) << screen;
}

// At a terminal the offsets a commit would set are on the screen before the question, and
// nothing is committed until the answer is yes; the yes commits with a second request.
TEST_F(TerminalTest, OffsetResetShowsThePreviewBeforeItAsks) {
  Start(3);  // demo-group-idle sits at the end of three partitions
  const std::string question = "Do you want to commit the changes for group 'demo-group-idle'?";
  const std::string row = "demo-topic-1   2           0";
  auto resets = [&] {
    std::vector<std::string> bodies;
    for (const auto& r : server_->Requests()) {
      if (r.method == "PATCH") bodies.push_back(r.body);
    }
    return bodies;
  };
  const std::string preview = R"({"mode":"earliest"})";
  for (const std::string answer : {"n", "y"}) {
    SCOPED_TRACE(answer);
    const auto before = resets().size();
    // Cleared first, and waited for: the screen of the answer before still holds the question.
    terminal_->WaitFor(Type("clear"));
    std::string ended = Type(kOrvel + " group-reset demo-group-idle --all-topics --mode earliest");
    std::string screen = terminal_->WaitFor(question);
    const auto asked = screen.find(question);
    ASSERT_NE(asked, std::string::npos) << screen;
    EXPECT_LT(screen.find("*** PREVIEW ONLY - use '--execute' to execute the changes ***"), asked)
        << screen;
    EXPECT_LT(screen.find(row), asked) << screen;
    const auto sent = resets();
    EXPECT_EQ(std::vector<std::string>(sent.begin() + before, sent.end()),
              std::vector<std::string>{preview});

    terminal_->TypeLine(answer);
    screen = terminal_->WaitFor(ended);
    const std::string after = screen.substr(screen.find(question));
    EXPECT_NE(after.find("OK\n" + ended + "0"), std::string::npos) << screen;
    EXPECT_EQ(after.find("PREVIEW ONLY"), std::string::npos) << screen;
    EXPECT_EQ(after.find(row) != std::string::npos, answer == "y") << screen;
    auto group = RunOrvel(home_, {"group", "demo-group-idle", "--json"});
    const auto offsets = nlohmann::json::parse(group.out)["offsets"];
    ASSERT_EQ(offsets.size(), 3u) << group.out;
    for (const auto& o : offsets) EXPECT_EQ(o["current_offset"] == 0, answer == "y") << o;
  }
  EXPECT_EQ(resets(),
            (std::vector<std::string>{preview, preview, R"({"mode":"earliest","execute":true})"}));
}

TEST_F(TerminalTest, HiddenInputIsNotShown) {
  Start(0);
  std::string ended = Type(kProbe);
  terminal_->WaitFor("Password>");
  terminal_->TypeLine("s3cret");
  std::string screen = terminal_->WaitFor(ended);
  EXPECT_NE(screen.find("received 6 characters\n" + ended + "0"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("s3cret"), std::string::npos) << screen;
}

// The report of `stty -a` on the screen lists "echo" when echo is on, "-echo" when it is off.
bool ShowsEchoOn(const std::string& screen) {
  auto report = screen.find("speed ");
  if (report == std::string::npos) return false;
  return std::regex_search(screen.substr(report), std::regex("[ \n]echo[ \n]"));
}

TEST_F(TerminalTest, CtrlCAtAHiddenInputRestoresEchoAndEndsWithStatusTwo) {
  Start(0);
  UsePlainShell();
  std::string ended = Type(kProbe);
  terminal_->WaitFor("Password>");
  terminal_->Press("C-c");
  std::string screen = terminal_->WaitFor(ended);
  EXPECT_NE(screen.find(ended + "2"), std::string::npos) << screen;
  terminal_->TypeLine("clear; stty -a");
  screen = terminal_->WaitFor("echoctl");
  EXPECT_TRUE(ShowsEchoOn(screen)) << screen;
}

TEST_F(TerminalTest, CtrlZAtAHiddenInputRestoresEchoAndResumesHidden) {
  Start(0);
  UsePlainShell();
  terminal_->TypeLine(kProbe);
  terminal_->WaitFor("Password>");
  terminal_->Press("C-z");
  terminal_->WaitFor("Stopped");
  terminal_->TypeLine("clear; stty -a");
  std::string screen = terminal_->WaitFor("echoctl");
  EXPECT_TRUE(ShowsEchoOn(screen)) << screen;

  std::string ended = Type("clear; fg");
  terminal_->WaitFor(kProbe);
  // The resumed process silences the terminal again as it continues; give it that moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  terminal_->TypeLine("abc");
  screen = terminal_->WaitFor(ended);
  EXPECT_NE(screen.find("received 3 characters\n" + ended + "0"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("abc"), std::string::npos) << screen;
}

}  // namespace
}  // namespace testing_orvel
