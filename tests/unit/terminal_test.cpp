/*
 * Tests the terminal UI on string streams. It covers plain and coloured status lines, table layout
 * and incremental printing, typed prompts with defaults, required answers, validation and looping,
 * confirmations, choice lists, and how the colour decision follows environment variables. UITest
 * gives each case a UI over its in, out and err streams. It turns colours off before and after
 * every test, because SetColorsEnabled changes process-wide state that affects UIs already built.
 * Prompt cases go through Resolve, which builds a separate piped UI for each call and returns the
 * error text, the final value and everything shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "env_support.h"
#include "sdk/terminal/color.h"
#include "sdk/terminal/ui.h"

namespace {

using sdk::terminal::PromptOptions;
using sdk::terminal::SetColorsEnabled;
using sdk::terminal::UI;

// Cases compare errors as strings, so no error becomes an empty string.
std::string ErrorText(const sdk::Status& status) { return status ? status->message : ""; }

// A UI on string streams; piped unless told the input is a terminal.
class UITest : public ::testing::Test {
 protected:
  // Both ends reset colours, so a case that enabled them cannot affect the next test.
  void SetUp() override { SetColorsEnabled(false); }
  void TearDown() override { SetColorsEnabled(false); }

  UI MakeUI(const std::string& input, bool inputIsTerminal = false) {
    // Every UI of the fixture reads the same stream, so a later MakeUI replaces the input that is
    // still pending for earlier ones.
    in.str(input);
    return UI(in, out, err, inputIsTerminal);
  }

  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(UITest, SayFormatsOnlyWithArguments) {
  UI ui = MakeUI("");
  // Without arguments the text is printed as given, so a lone percent stays. With arguments it is
  // a format: %% gives one percent, and the text of a %s argument is not formatted again.
  ui.Say("100%");
  ui.Say("%d%% of %s", 50, "topics");
  ui.Say("%s", "a%b");
  EXPECT_EQ(out.str(), "100%\n50% of topics\na%b\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(UITest, StatusLinesAndTheirColours) {
  UI ui = MakeUI("");
  ui.Failed("Topic '%s' not found", "t1");
  ui.Ok();
  ui.Warn("50%");
  // Failed writes FAILED, the formatted message and a blank line to the error stream. Ok and Warn
  // go to standard output, and Warn without arguments keeps 50% as it is.
  EXPECT_EQ(err.str(), "FAILED\nTopic 't1' not found\n\n");
  EXPECT_EQ(out.str(), "OK\n50%\n");

  SetColorsEnabled(true);
  out.str("");
  err.str("");
  ui.Failed("boom");
  ui.Ok();
  ui.Warn("careful");
  // With colours on, FAILED is bold red, OK bold green and the whole warning bold magenta, each
  // closed by a reset. The message after FAILED stays plain.
  EXPECT_EQ(err.str(), "\x1b[31;1mFAILED\x1b[0m\nboom\n\n");
  EXPECT_EQ(out.str(), "\x1b[32;1mOK\x1b[0m\n\x1b[35;1mcareful\x1b[0m\n");
}

TEST_F(UITest, TableLayout) {
  // Cells too long for the compact record of a cell: by bytes, and by bytes and columns.
  const std::string longCell(70000, 'x');
  std::string wideCell;
  // 33000 characters of three bytes and two columns each make 99000 bytes and 66000 columns.
  for (int i = 0; i < 33000; ++i) wideCell += "名";
  struct Case {
    const char* name;
    bool colors;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
    std::string want;
    bool own = false;  // rows of the command's own text (AddOwn), else a server's (Add)
  };
  // Every column but the last is padded to its widest cell plus three columns, and a last-column
  // cell simply gets three spaces. In the first case the Name column is max(4, 1) + 3 = 7 wide, so
  // a gets six spaces. Escape sequences take no width. Lines after the first in a multi-line cell
  // pad empty cells too, and a short row stops after its last cell. A header is bold, and with
  // colours on the first cell of each row is bold cyan.
  const Case cases[] = {
      {"two columns", false, {"Name", "Value"}, {{"a", "b"}}, "Name   Value   \na      b   \n"},
      {"styled header and first cell",
       true,
       {"Name", "Value"},
       {{"a", "b"}},
       "\x1b[1mName\x1b[0m   \x1b[1mValue\x1b[0m   \n\x1b[36;1ma\x1b[0m      b   \n"},
      {"multi-line cell",
       false,
       {"A", "B", "C"},
       {{"x\ny", "1", "z"}},
       "A   B   C   \nx   1   z   \ny          \n"},
      {"wide characters count two",
       false,
       {"名前", "V"},
       {{"abc", "x"}},
       "名前   V   \nabc    x   \n"},
      {"colour sequences take no width",
       false,
       {"N", "V"},
       {{"\x1b[31mab\x1b[0m", "x"}},
       "N    V   \n\x1b[31mab\x1b[0m   x   \n",
       true},
      {"a server's controls are shown escaped",
       false,
       {"N", "V"},
       {{"\x1b[31mab\x7f", "x"}},
       "N                V   \n\\x1b[31mab\\x7f   x   \n"},
      {"short row", false, {"A", "B"}, {{"x"}}, "A   B   \nx   \n"},
      // Combining marks take no column, wide and full-width characters two, a byte that is
      // not UTF-8 one, a control character none.
      {"mixed scripts",
       false,
       {"Name", "V"},
       {{"e\u0301t\u00e9", "x"}, {"漢字", "y"}, {"\uff21b", "z"}, {"\xff!", "w"}, {"a\tb", "v"}},
       "Name   V   \n"
       "e\u0301t\u00e9    x   \n"
       "漢字   y   \n"
       "\uff21b    z   \n"
       "\xff!     w   \n"
       "a\tb     v   \n"},
      // Past eight plain bytes: wide characters, a colour sequence, DEL (no column).
      {"mixed scripts after plain text",
       false,
       {"Name", "V"},
       {{"abcdefgh漢", "x"}, {"abcdefgh\x1b[31mi\x1b[0m", "y"}, {"abcdefgh\x7fijklmno", "z"}},
       "Name" + std::string(14, ' ') + "V   \n" + "abcdefgh漢" + std::string(8, ' ') + "x   \n" +
           "abcdefgh\x1b[31mi\x1b[0m" + std::string(9, ' ') + "y   \n" +
           "abcdefgh\x7fijklmno   z   \n",
       true},
      {"wide multi-line cells",
       false,
       {"A", "B", "C"},
       {{"名\n前前", "1\n2\n3", "\u00e9"}},
       "A      B   C   \n名     1   \u00e9   \n前前   2      \n       3      \n"},
      {"cells of 65,535 bytes and more",
       false,
       {"A", "B"},
       {{longCell, "1"}, {"y", "2"}, {wideCell, "3"}},
       "A" + std::string(70002, ' ') + "B   \n" + longCell + "   1   \n" + "y" +
           std::string(70002, ' ') + "2   \n" + wideCell + std::string(4003, ' ') + "3   \n"},
      {"cells around the longest short cell",
       false,
       {"A", "B"},
       {{std::string(252, 'a'), "1"}, {std::string(253, 'b'), std::string(253, 'b')}, {"c", "3"}},
       "A" + std::string(255, ' ') + "B   \n" + std::string(252, 'a') + "    1   \n" +
           std::string(253, 'b') + "   " + std::string(253, 'b') + "   \nc" +
           std::string(255, ' ') + "3   \n"},
      {"styled wide first cell",
       true,
       {"N", "V"},
       {{"漢", "x"}},
       "\x1b[1mN\x1b[0m    \x1b[1mV\x1b[0m   \n\x1b[36;1m漢\x1b[0m   x   \n"},
  };
  // A worked width from the long cells: the widest first cell is 70000 columns, so the column is
  // 70003 wide. That gives the header A 70002 spaces and the 66000-column wide cell 4003 spaces.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetColorsEnabled(c.colors);
    out.str("");
    UI ui = MakeUI("");
    auto table = ui.Table(c.headers);
    // AddOwn takes only the first two cells and keeps colour sequences and DEL as given. Add
    // escapes a server's control bytes, which then count at their escaped width: 14 columns in the
    // escaped case, making its first column 17 wide.
    for (const auto& row : c.rows) c.own ? table.AddOwn({row.at(0), row.at(1)}) : table.Add(row);
    table.Print();
    EXPECT_EQ(out.str(), c.want);
  }
}

TEST_F(UITest, SetReplacesCellsOfWaitingRows) {
  UI ui = MakeUI("");
  auto table = ui.Table({"N", "V"});
  std::string want = "N          V   \n";
  // Enough rows to fill several blocks of the table's storage.
  constexpr int kRows = 20000;
  for (int i = 0; i < kRows; ++i) {
    std::string name = "row" + std::to_string(i);
    // Add returns the new row's index, counting from zero.
    EXPECT_EQ(table.Add({name, "v"}), static_cast<std::size_t>(i));
    std::string value = i == 7 ? "seven" : i == kRows - 1 ? "last" : "v";
    // The widest name, row19999, has eight characters, so every name is padded to 8 + 3 = 11
    // columns.
    want += name + std::string(8 - name.size() + 3, ' ') + value + "   \n";
  }
  // Set may change a row that has not been printed yet. Of two Sets on one cell, the later one
  // wins.
  table.Set(kRows - 1, 1, "first");
  table.Set(kRows - 1, 1, "last");  // the later of two counts
  table.Set(7, 1, "seven");
  // A column past the row's end is ignored, leaving row 3 as it was.
  table.Set(3, 5, "no such cell");
  table.Print();
  const std::string got = out.str();
  // mismatch finds the first differing position, so a failure shows about 40 characters from that
  // point instead of the whole output.
  auto [at, _] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
  EXPECT_EQ(got.size(), want.size());
  EXPECT_TRUE(at == got.end()) << "differs at \"" << std::string(at, std::min(at + 40, got.end()));
}

// Print shows the header once and then only the rows added since the last Print, laid out with
// widths grown by the new rows. longer is 6 wide, so its column becomes 9, while rows already
// printed keep their layout. A Print with nothing new prints nothing.
TEST_F(UITest, LaterPrintShowsOnlyNewRowsWithGrownWidths) {
  UI ui = MakeUI("");
  auto table = ui.Table({"Name", "Value"});
  table.Add({"a", "1"});
  table.Print();
  table.Add({"longer", "2"});
  table.Print();
  table.Print();
  EXPECT_EQ(out.str(), "Name   Value   \na      1   \nlonger   2   \n");
}

// Case tables hold the switches only: g++ 12 wrongly warns about arrays of records holding a
// std::function.
struct Switches {
  bool Required = false;
  bool HideDefault = false;
  bool NoLoop = false;
};

// Only the three switches are set; ValidateFunc and every other option keep their defaults.
PromptOptions Options(Switches s) {
  return {.Required = s.Required, .HideDefault = s.HideDefault, .NoLoop = s.NoLoop};
}

template <class T>
struct PromptOutcome {
  std::string error;
  T value;
  std::string out;
};

// Resolves one prompt "Q" over piped `input`, starting from `initial`.
template <class T>
PromptOutcome<T> Resolve(PromptOptions options, T initial, const std::string& input) {
  // Separate streams for each call keep cases from seeing one another's input or output, and the
  // input never counts as a terminal.
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  UI ui(in, out, err, false);
  T value = initial;
  // Resolve writes to value only when it accepts an answer, so a refused answer leaves the initial
  // value, as the NoLoop cases check.
  auto status = ui.Prompt("Q", std::move(options)).Resolve(value);
  return {ErrorText(status), value, out.str()};
}

TEST_F(UITest, YesNoPrompt) {
  const std::string hint = "Please enter 'y', 'n', 'yes' or 'no'.\n";
  struct Case {
    const char* name;
    Switches options;
    bool initial;
    std::string input;
    bool want;
    std::string wantError;
    std::string wantOut;
  };
  // The default shows as a capital letter in the marker, [Y/n] or [y/N]. A required prompt shows
  // [y/n], and HideDefault drops the marker. Answers ignore case, piped answers are echoed, an
  // empty line keeps the default unless the prompt is required, and NoLoop returns the first
  // refusal with the value unchanged.
  const Case cases[] = {
      {"required YES", {.Required = true}, false, "YES\n", true, "", "Q [y/n]> YES\n"},
      {"required asks again after ja",
       {.Required = true},
       true,
       "ja\nn\n",
       false,
       "",
       "Q [y/n]> ja\n" + hint + "Q [y/n]> n\n"},
      {"no loop returns the first error",
       {.Required = true, .NoLoop = true},
       false,
       "ja\ny\n",
       false,
       "input must be 'y', 'n', 'yes' or 'no'",
       "Q [y/n]> ja\n"},
      {"required empty",
       {.Required = true},
       false,
       "\nno\n",
       false,
       "",
       "Q [y/n]> \nPlease enter value.\nQ [y/n]> no\n"},
      {"default yes kept", {}, true, "\n", true, "", "Q [Y/n]> \n"},
      {"default no shown", {}, false, "y\n", true, "", "Q [y/N]> y\n"},
      {"hidden default", {.HideDefault = true}, false, "n\n", false, "", "Q> n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = Resolve(Options(c.options), c.initial, c.input);
    EXPECT_EQ(got.error, c.wantError);
    EXPECT_EQ(got.value, c.want);
    EXPECT_EQ(got.out, c.wantOut);
  }
}

TEST_F(UITest, NumberPrompts) {
  struct Case {
    const char* input;
    std::int64_t want;
    std::string wantError;
  };
  // One sign is accepted and an empty line keeps the default 5. Decimals, doubled signs and
  // 9223372036854775808, one past the int64 maximum, are refused.
  const Case cases[] = {
      {"-7\n", -7, ""},
      {"+3\n", 3, ""},
      {"\n", 5, ""},
      {"x\n", 5, "input is not a number"},
      {"9223372036854775808\n", 5, "input is not a number"},
      {"+-3\n", 5, "input is not a number"},
      {"1.5\n", 5, "input is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    auto got = Resolve<std::int64_t>({.NoLoop = true}, 5, c.input);
    EXPECT_EQ(got.error, c.wantError);
    EXPECT_EQ(got.value, c.want);
  }

  auto looped = Resolve<std::int64_t>({}, 5, "x\n12\n");
  // The default shows in parentheses. A looping prompt prints a hint after a bad answer and asks
  // again.
  EXPECT_EQ(looped.out, "Q (5)> x\nPlease enter a valid number.\nQ (5)> 12\n");
  EXPECT_EQ(looped.value, 12);

  // Unsigned prompts refuse a minus sign but accept the full range up to 18446744073709551615.
  auto negative = Resolve<std::uint64_t>({.NoLoop = true}, 1, "-1\n");
  EXPECT_EQ(negative.error, "input is not a number");
  EXPECT_EQ(Resolve<std::uint64_t>({}, 1, "18446744073709551615\n").value, UINT64_MAX);

  auto required = Resolve<std::int64_t>({.Required = true}, 5, "\n3\n");
  // A required prompt drops the default from the question and asks again after an empty line
  // instead of keeping 5.
  EXPECT_EQ(required.out, "Q> \nPlease enter value.\nQ> 3\n");
}

TEST_F(UITest, FloatPrompts) {
  auto looped = Resolve<double>({}, 0.5, "abc\n2.25\n");
  EXPECT_EQ(looped.out, "Q (0.5)> abc\nPlease enter a valid floating number.\nQ (0.5)> 2.25\n");
  EXPECT_EQ(looped.value, 2.25);
  // 1e lacks its exponent digits, so it is not a number.
  EXPECT_EQ(Resolve<double>({.NoLoop = true}, 0, "1e\n").error,
            "input is not a floating point number");
  // Defaults print like %g with six significant digits: 1e6 becomes 1e+06, while 123456 and 0.0001
  // print plainly.
  EXPECT_EQ(Resolve<double>({}, 1e6, "\n").out, "Q (1e+06)> \n");
  EXPECT_EQ(Resolve<double>({}, 123456, "\n").out, "Q (123456)> \n");
  EXPECT_EQ(Resolve<double>({}, 0.0001, "\n").out, "Q (0.0001)> \n");
}

TEST_F(UITest, ValidationErrorIsTheHint) {
  // The validator's message is shown as the hint in a loop. With NoLoop it is returned as the
  // error, and the default stays.
  PromptOptions options{.ValidateFunc = [](const std::string& answer) -> sdk::Status {
    if (answer.size() < 3) return sdk::Error{"name is too short"};
    return std::nullopt;
  }};
  auto looped = Resolve<std::string>(options, "def", "ab\nabc\n");
  EXPECT_EQ(looped.out, "Q (def)> ab\nname is too short\nQ (def)> abc\n");
  EXPECT_EQ(looped.value, "abc");

  options.NoLoop = true;
  auto once = Resolve<std::string>(options, "def", "ab\n");
  EXPECT_EQ(once.error, "name is too short");
  EXPECT_EQ(once.value, "def");
}

TEST_F(UITest, AskEchoesPipedAnswersOnly) {
  // A piped answer is trimmed of surrounding spaces and the carriage return, then echoed after the
  // prompt. With colours on, the > marker is bold cyan.
  UI piped = MakeUI("  bob \r\n");
  SetColorsEnabled(true);
  auto answer = piped.Ask("Name of %s", "user");
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, "bob");
  EXPECT_EQ(out.str(), "Name of user\x1b[36;1m>\x1b[0m bob\n");

  SetColorsEnabled(false);
  out.str("");
  // When the input is a terminal, the UI does not echo the answer, so the output ends at the
  // prompt.
  UI terminal = MakeUI("bob\n", true);
  ASSERT_TRUE(terminal.Ask("Name"));
  EXPECT_EQ(out.str(), "Name> ");

  out.str("");
  // A piped password is read but never echoed; only a newline follows the prompt.
  UI password = MakeUI("s3cret\n");
  auto secret = password.AskForPassword("Password");
  ASSERT_TRUE(secret);
  EXPECT_EQ(*secret, "s3cret");
  EXPECT_EQ(out.str(), "Password> \n");
}

TEST_F(UITest, EndOfInputBeforeNewlineIsAnError) {
  // Text that ends without a newline is not taken as an answer.
  UI ui = MakeUI("partial");
  auto answer = ui.Ask("Name");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().message, "Could not read from input: EOF");
  EXPECT_EQ(out.str(), "Name> ");

  // Looping prompts stop at the end of input too.
  auto got = Resolve<bool>({.Required = true}, false, "ja\n");
  EXPECT_EQ(got.error, "Could not read from input: EOF");
}

TEST_F(UITest, Confirm) {
  struct Case {
    bool defaultAnswer;
    std::string input;
    bool want;
    std::string wantError;
  };
  // Confirm defaults to no, and ConfirmWithDefault to the answer it is given. An answer it cannot
  // take ends in an error instead of a second question.
  const Case cases[] = {
      {false, "\n", false, ""},
      {true, "\n", true, ""},
      {false, "Yes\n", true, ""},
      {true, "n\n", false, ""},
      {false, "maybe\ny\n", false, "input must be 'y', 'n', 'yes' or 'no'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    out.str("");
    UI ui = MakeUI(c.input);
    auto got = c.defaultAnswer ? ui.ConfirmWithDefault(true, "Delete %s?", "t1")
                               : ui.Confirm("Delete %s?", "t1");
    EXPECT_EQ(got ? "" : got.error().message, c.wantError);
    if (got) {
      EXPECT_EQ(*got, c.want);
    }
    // Asked once, without a default marker.
    EXPECT_EQ(out.str().rfind("Delete t1?> ", 0), 0u);
    // Searching from position 1 shows that the question was asked only once.
    EXPECT_EQ(out.str().find("Delete", 1), std::string::npos);
  }
}

TEST_F(UITest, ChoicesPrompt) {
  // The duplicate a checks which of two equal entries becomes the default.
  const std::vector<std::string> choices = {"a", "b", "a"};
  struct Case {
    const char* name;
    Switches options;
    std::string initial;
    std::string input;
    std::string want;
    std::string wantError;
    std::string wantOut;
  };
  // The whole numbered list is printed before every question. The default shows as the number of
  // the last entry equal to the initial value, as empty parentheses when none is equal, and not at
  // all when required or hidden.
  const std::string list = "Pick\n1. a\n2. b\n3. a\nEnter a number";
  const std::string hint = "Please enter a number between 1 to 3.\n";
  // Out-of-range numbers and non-numbers both get the range hint in a loop. With NoLoop they give
  // out of range or not a number, and the initial value stays.
  const Case cases[] = {
      {"out of range asks again",
       {},
       "b",
       "4\n2\n",
       "b",
       "",
       list + " (2)> 4\n" + hint + list + " (2)> 2\n"},
      {"last equal entry is the default", {}, "a", "\n", "a", "", list + " (3)> \n"},
      {"no equal entry", {}, "z", "1\n", "a", "", list + " ()> 1\n"},
      {"required",
       {.Required = true},
       "",
       "\nx\n3\n",
       "a",
       "",
       list + "> \n" + hint + list + "> x\n" + hint + list + "> 3\n"},
      {"no loop",
       {.HideDefault = true, .NoLoop = true},
       "",
       "0\n",
       "",
       "input is out of range",
       list + "> 0\n"},
      {"no loop, not a number",
       {.NoLoop = true},
       "",
       "two\n",
       "",
       "input is not a number",
       list + " ()> two\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    out.str("");
    UI ui = MakeUI(c.input);
    std::string dest = c.initial;
    auto status = ui.ChoicesPrompt("Pick", choices, Options(c.options)).Resolve(dest);
    EXPECT_EQ(ErrorText(status), c.wantError);
    EXPECT_EQ(dest, c.want);
    EXPECT_EQ(out.str(), c.wantOut);
  }
}

TEST_F(UITest, SelectOne) {
  const std::vector<std::string> choices = {"dev", "prod"};
  struct Case {
    std::string input;
    int want;
    std::string wantError;
  };
  // SelectOne returns a zero-based index, so 2 gives 1 and an empty line gives -1. An out-of-range
  // 9 is asked again, and end of input is an error.
  const Case cases[] = {
      {"2\n", 1, ""},
      {"\n", -1, ""},
      {"9\n1\n", 0, ""},
      {"", -1, "Could not read from input: EOF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    out.str("");
    UI ui = MakeUI(c.input);
    auto got = ui.SelectOne(choices, "Target of %s", "t1");
    if (c.wantError.empty()) {
      ASSERT_TRUE(got) << got.error().message;
      EXPECT_EQ(*got, c.want);
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().message, c.wantError);
    }
    // The formatted title, the numbered list and the question come first in every case.
    EXPECT_EQ(out.str().rfind("Target of t1\n1. dev\n2. prod\nEnter a number> ", 0), 0u);
  }
}

}  // namespace

namespace {

// Sets the colour variables for one case and puts the previous values back.
class ColorEnvironment {
 public:
  // Every colour variable is saved and unset first, so only the case's own values are in effect.
  // The destructor puts each back to its earlier value or its unset state.
  explicit ColorEnvironment(const std::vector<std::pair<const char*, const char*>>& values) {
    for (const char* name : {"HOXA_COLOR", "VERDANE_COLOR", "NO_COLOR", "TERM"}) {
      saved_.emplace_back(name, testing_support::GetEnv(name));
      testing_support::SetEnv(name, std::nullopt);
    }
    for (const auto& [name, value] : values) testing_support::SetEnv(name, value);
  }
  ~ColorEnvironment() {
    for (const auto& [name, value] : saved_) testing_support::SetEnv(name, value);
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// HOXA_COLOR is consulted first: true forces colour even when redirected, false refuses it, and
// auto follows the terminal alone, ignoring NO_COLOR. VERDANE_COLOR true also overrides NO_COLOR.
// Otherwise a non-empty NO_COLOR or TERM=dumb turns colour off, and colour follows whether the
// stream is a terminal.
TEST(ColorSwitch, HostSwitchFirstThenConventionsThenTheTerminal) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> env;
    bool onTerminal;
    bool redirected;
  } cases[] = {
      {{}, true, false},
      {{{"TERM", "xterm"}}, true, false},
      {{{"NO_COLOR", "1"}}, false, false},
      {{{"NO_COLOR", ""}}, true, false},  // an empty value does not count
      {{{"TERM", "dumb"}}, false, false},
      {{{"HOXA_COLOR", "true"}, {"NO_COLOR", "1"}, {"TERM", "dumb"}}, true, true},
      {{{"VERDANE_COLOR", "true"}, {"NO_COLOR", "1"}}, true, true},
      {{{"HOXA_COLOR", "false"}, {"VERDANE_COLOR", "true"}}, false, false},
      {{{"HOXA_COLOR", ""}, {"VERDANE_COLOR", "false"}}, false, false},
      {{{"HOXA_COLOR", "auto"}, {"NO_COLOR", "1"}}, true, false},  // host switch set: it decides
  };
  for (const auto& c : cases) {
    ColorEnvironment env(c.env);
    std::string name;
    for (const auto& [k, v] : c.env) name += std::string(k) + "=" + v + " ";
    // Each case asks once for a terminal stream and once for a redirected one.
    EXPECT_EQ(sdk::terminal::ColorWanted(true), c.onTerminal) << name;
    EXPECT_EQ(sdk::terminal::ColorWanted(false), c.redirected) << name;
  }
}

TEST_F(UITest, EachStreamFollowsItsOwnColourSwitch) {
  using sdk::terminal::Stream;
  UI ui = MakeUI("");
  // The two streams have separate switches, so FAILED and OK are coloured independently.
  SetColorsEnabled(Stream::Out, true);
  SetColorsEnabled(Stream::Err, false);
  ui.Failed("boom");
  ui.Ok();
  EXPECT_EQ(err.str(), "FAILED\nboom\n\n");
  EXPECT_EQ(out.str(), "\x1b[32;1mOK\x1b[0m\n");

  SetColorsEnabled(Stream::Out, false);
  SetColorsEnabled(Stream::Err, true);
  err.str("");
  out.str("");
  ui.Failed("boom");
  ui.Ok();
  EXPECT_EQ(err.str(), "\x1b[31;1mFAILED\x1b[0m\nboom\n\n");
  EXPECT_EQ(out.str(), "OK\n");
}

// Answers typed at a terminal while the output goes to a pipe: questions and hints reach the
// person on the prompt stream, in its colours; the pipe gets the output only.
TEST_F(UITest, QuestionsCanGoToTheirOwnStream) {
  using sdk::terminal::Stream;
  SetColorsEnabled(Stream::Err, true);
  in.str("maybe\ny\n");
  std::ostringstream prompts;
  // Questions go to prompts, the input counts as a terminal, and the error stream's colour switch
  // applies. The answer is therefore not echoed, the hint is bold red, and out receives only what
  // Say printed.
  UI ui(sdk::terminal::PromptStreams{in, prompts, true, Stream::Err}, out, err);
  ui.Say("listing");
  bool more = false;
  // maybe is refused with the hint, then y is accepted, and Resolve returns no error.
  ASSERT_EQ(ui.Prompt("More?").Resolve(more), std::nullopt);
  EXPECT_TRUE(more);
  EXPECT_EQ(out.str(), "listing\n");
  EXPECT_EQ(prompts.str(),
            "More? [y/N]\x1b[36;1m>\x1b[0m \x1b[31;1mPlease enter 'y', 'n', 'yes' or "
            "'no'.\x1b[0m\nMore? [y/N]\x1b[36;1m>\x1b[0m ");
}

}  // namespace
