/*
 * Tests the tracing helpers: how MaskSecrets hides secrets in header, form, query, JSON and
 * address text; how IsSecretHeader matches header names; and how a Printer picks, opens and writes
 * its destination. The tests also cover how Request and Response frame each dump, how values
 * passed to HideEverywhere are removed from all later output, and how FormatTime renders a moment
 * with the local offset taken from TZ. The masking tests are table driven: each MaskCase becomes
 * its own named test instance.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "sdk/terminal/color.h"
#include "sdk/trace/trace.h"
#include "temp_files_and_env.h"

namespace {

using sdk::trace::MaskSecrets;
using sdk::trace::Printer;

// One masking check: `name` becomes the test instance name, and MaskSecrets(`in`) must equal
// `want` exactly.
struct MaskCase {
  const char* name;
  std::string in;
  std::string want;
};

// Parameterised fixture, so each MaskCase runs and fails on its own.
class Masking : public testing::TestWithParam<MaskCase> {};

TEST_P(Masking, HidesSecretsOnly) { EXPECT_EQ(MaskSecrets(GetParam().in), GetParam().want); }

// The marker that MaskSecrets and Printer put in place of each hidden value.
const std::string H = "[PRIVATE DATA HIDDEN]";

// The cases fix these rules. A header is masked only when its name starts the line and holds no
// blank, matched in any case. Query and form values run to the next '&' or, failing that, to the
// end of the dump. A key must be followed directly by '='. JSON members are masked only when their
// value is a string, even one holding an escaped quote. In an address, only the user info between
// "://" and an '@' before the first '/' is hidden.
INSTANTIATE_TEST_SUITE_P(
    Cases, Masking,
    testing::Values(
        MaskCase{"Authorization",
                 "GET / HTTP/1.1\r\nAuthorization: Bearer abc.def\r\nAccept: x\r\n",
                 "GET / HTTP/1.1\r\nAuthorization: " + H + "\r\nAccept: x\r\n"},
        MaskCase{
            "XAuthVariants", "X-Auth-Refresh-Token: r1\nX-Auth: r2\nX-Auth-User-Token: a b\n",
            "X-Auth-Refresh-Token: " + H + "\nX-Auth: " + H + "\nX-Auth-User-Token: " + H + "\n"},
        // HTTP/2 dumps spell header names in lower case; users write them in any case.
        MaskCase{"HeaderNamesAnyCase",
                 "GET /t HTTP/2\r\nauthorization: Bearer a\r\nAUTHORIZATION: b\r\n"
                 "proxy-authorization: Basic c\r\nPROXY-Authorization: Basic d\r\n"
                 "x-auth-refresh-token: e\r\nX-AUTH-APIKEY: f\r\naccept: x\r\n",
                 "GET /t HTTP/2\r\nauthorization: " + H + "\r\nAUTHORIZATION: " + H +
                     "\r\nproxy-authorization: " + H + "\r\nPROXY-Authorization: " + H +
                     "\r\nx-auth-refresh-token: " + H + "\r\nX-AUTH-APIKEY: " + H +
                     "\r\naccept: x\r\n"},
        MaskCase{"ResponseHeaders", "HTTP/2 200 \r\nx-auth-token: t\r\nX-Auth-Token: u\r\n",
                 "HTTP/2 200 \r\nx-auth-token: " + H + "\r\nX-Auth-Token: " + H + "\r\n"},
        MaskCase{"HeaderNameMustStartLine", "Via: Authorization: x\n", "Via: Authorization: x\n"},
        MaskCase{"BlankInNameIsNoHeader", "X-Auth x: y\n", "X-Auth x: y\n"},
        MaskCase{"FormKeepsOtherFields", "refresh_token=abc&x=1", "refresh_token=" + H + "&x=1"},
        MaskCase{"QueryWordsAnyCase", "a=1&PassWord=p&apikey=k&passcode=c&b=2",
                 "a=1&PassWord=" + H + "&apikey=" + H + "&passcode=" + H + "&b=2"},
        MaskCase{"QueryKeysMixedCase",
                 "x=1&Refresh_Token=r&IAM_APIKEY=k&ApiKey=a&New_PassWord=p&PASSCODE=c&y=2",
                 "x=1&Refresh_Token=" + H + "&IAM_APIKEY=" + H + "&ApiKey=" + H +
                     "&New_PassWord=" + H + "&PASSCODE=" + H + "&y=2"},
        MaskCase{"QueryValueRunsToEndOfDump", "GET /x?token=t HTTP/1.1\r\nHost: h\r\n",
                 "GET /x?token=" + H},
        MaskCase{"NotFollowedByEquals", "tokens=1&token_type=bearer", "tokens=1&token_type=bearer"},
        MaskCase{"JSONSecretMembers",
                 R"({"apikey": "k1", "api_key":"k2","refresh_token":"r","Password":"p"})",
                 R"({"apikey":")" + H + R"(", "api_key":")" + H + R"(","refresh_token":")" + H +
                     R"(","Password":")" + H + R"("})"},
        // Service ID API keys ("apiKey"), geo-replication keys ("api_key"), service keys
        // ("apikey"), passwords and tokens, in the spellings servers and users choose.
        MaskCase{"JSONMembersMixedCase",
                 R"({"apiKey":"a","API_KEY":"b","ApiKey":"c","vesk.password":"d",)"
                 R"("NewPassword":"e","Access_Token":"f","refreshToken":"g","ID":"x"})",
                 R"({"apiKey":")" + H + R"(","API_KEY":")" + H + R"(","ApiKey":")" + H +
                     R"(","vesk.password":")" + H + R"(","NewPassword":")" + H +
                     R"(","Access_Token":")" + H + R"(","refreshToken":")" + H + R"(","ID":"x"})"},
        MaskCase{"UserInfoOfAddresses",
                 "GET http://admin:pw@orvel.test/x HTTP/1.1\r\n"
                 R"({"url":"https://tok@h:1/p","other":"ftp://h/a@b"})",
                 "GET http://" + H + "@orvel.test/x HTTP/1.1\r\n" + R"({"url":"https://)" + H +
                     R"(@h:1/p","other":"ftp://h/a@b"})"},
        MaskCase{"JSONTokenTypeAndOthersStay", R"({"token_type":"bearer","name":"token","n":1})",
                 R"({"token_type":"bearer","name":"token","n":1})"},
        MaskCase{"JSONNonStringValueStays", R"({"token":123,"apiKey":"s"})",
                 R"({"token":123,"apiKey":")" + H + R"("})"},
        MaskCase{"JSONEscapedQuoteInSecret", R"({"access_token":"a\"b","x":"y"})",
                 R"({"access_token":")" + H + R"(","x":"y"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Header names are matched in any case; names that merely contain "Auth" text, such as those in
// the second list, are not secret.
TEST(SecretHeaders, NamedWithoutRegardToCase) {
  for (const char* name : {"Authorization", "authorization", "Proxy-Authorization",
                           "proxy-authorization", "X-Auth-Token", "x-auth-refresh-token"}) {
    EXPECT_TRUE(sdk::trace::IsSecretHeader(name)) << name;
  }
  for (const char* name : {"Content-Type", "Via", "X-Author Name", "WWW-Authenticate"}) {
    EXPECT_FALSE(sdk::trace::IsSecretHeader(name)) << name;
  }
}

// An empty setting or "FALSE" turns tracing off (no printer), while "TRUE" writes to the given
// error stream; Print adds the missing newline.
TEST(Printer, SettingChoosesDestination) {
  std::ostringstream err;
  EXPECT_EQ(Printer::ForSetting("", err), nullptr);
  EXPECT_EQ(Printer::ForSetting("FALSE", err), nullptr);
  auto printer = Printer::ForSetting("TRUE", err);
  ASSERT_NE(printer, nullptr);
  printer->Print("line");
  EXPECT_EQ(err.str(), "line\n");
  EXPECT_FALSE(printer->WritesToFile());
}

// Each pass opens a fresh printer on the same path, so the second pass must append, not truncate.
// Print ends "one" with a newline but does not add a second one to "two\n", which gives
// "one\ntwo\n".
TEST(Printer, FileIsOwnerOnlyAndAppended) {
  testing_support::TempDir dir;
  std::string path = (dir.path() / "Trace.LOG").string();
  std::ostringstream err;
  for (const char* text : {"one", "two\n"}) {
    auto printer = Printer::ForSetting(path, err);
    ASSERT_TRUE(printer->WritesToFile());
    printer->Print(text);
    // Close flushes and releases the file before the next pass reopens it and before the content
    // is read back.
    printer->Close();
  }
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "one\ntwo\n");
  // The trace file may hold unmasked data, so it must be readable and writable by its owner only.
  EXPECT_MODE(path, 0600u);
  EXPECT_EQ(err.str(), "");
}

// When the file cannot be opened, ForSetting still returns a printer: it reports the error and a
// blank line on the error stream, and later output goes there too.
TEST(Printer, UnopenableFileFallsBackToErrorStream) {
  std::ostringstream err;
  auto printer = Printer::ForSetting("/nonexistent-dir/trace.log", err);
  ASSERT_NE(printer, nullptr);
  printer->Print("after");
  EXPECT_EQ(err.str(),
            "An error occurred when creating log file '/nonexistent-dir/trace.log':\n"
            "open /nonexistent-dir/trace.log: No such file or directory\n\nafter\n");
}

TEST(Printer, FramesRequestAndResponse) {
  // Colors are turned off so the expected text holds no terminal escape sequences.
  sdk::terminal::SetColorsEnabled(false);
  std::ostringstream out;
  Printer printer(out);
  auto at = std::chrono::system_clock::now();
  std::string stamp = sdk::trace::FormatTime(at);
  printer.Request(at, "POST /t HTTP/1.1\r\nContent-Type: application/json\r\n\r\n", R"({"a":1})");
  // A multipart body is replaced by a marker; the content type header is recognised even in lower
  // case.
  printer.Request(at, "POST /u HTTP/1.1\r\ncontent-type: multipart/form-data; b=x\r\n\r\n", "FILE");
  // Elapsed time is printed in whole milliseconds: 1400ms stays "1400ms", not "1.4s".
  printer.Response(at, std::chrono::milliseconds(1400), "HTTP/1.1 200 OK\r\n\r\n");
  EXPECT_EQ(out.str(),
            "\nREQUEST: [" + stamp +
                "]\nPOST /t HTTP/1.1\r\nContent-Type: application/json\r\n\r\n{\"a\":1}\n"
                "\nREQUEST: [" +
                stamp +
                "]\nPOST /u HTTP/1.1\r\ncontent-type: multipart/form-data; b=x\r\n\r\n"
                "[MULTIPART/FORM-DATA CONTENT HIDDEN]\n"
                "\nRESPONSE: [" +
                stamp + "] Elapsed: 1400ms\nHTTP/1.1 200 OK\r\n\r\n\n");
}

// A secret a server quotes back under a name the masking does not know.
TEST(Printer, HidesValuesItWasToldOfWhereverTheyAppear) {
  std::ostringstream out;
  Printer printer(out);
  // An empty value is registered before the real one; the checks below still require every K3Y
  // hidden and the surrounding words kept, so an empty entry must not disturb the masking.
  printer.HideEverywhere("");
  printer.HideEverywhere("K3Y");
  auto at = std::chrono::system_clock::now();
  printer.Response(at, std::chrono::milliseconds(1),
                   "HTTP/1.1 401\r\n\r\n{\"message\":\"key K3YK3Y refused\"}");
  printer.Print("plain K3Y");
  // No occurrence may survive, not even the two adjacent ones in "K3YK3Y"; each becomes its own
  // marker, as the next check shows.
  EXPECT_EQ(out.str().find("K3Y"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("key [PRIVATE DATA HIDDEN][PRIVATE DATA HIDDEN] refused"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("plain [PRIVATE DATA HIDDEN]\n"), std::string::npos) << out.str();
}

TEST(FormatTime, RFC3339WithLocalOffset) {
  // TZ is saved so the process environment can be put back after the loop.
  const std::optional<std::string> saved = testing_support::GetEnv("TZ");
  auto at = std::chrono::system_clock::from_time_t(1557723012);  // 2019-05-13T04:50:12Z
  struct Case {
    const char* zone;
    const char* local;
    bool rule;  // a rule for summer time, which not every C runtime reads
  };
  const Case cases[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2019-05-13T06:50:12+02:00", true},
      {"UTC0", "2019-05-13T04:50:12Z", false},
      {"XYZ3:30", "2019-05-13T01:20:12-03:30", false},
  };
  for (const Case& c : cases) {
    // Skip the summer-time case on runtimes that cannot read POSIX TZ rules, rather than fail on
    // their fallback.
    if (c.rule && testing_support::NoTimeZoneRules()) continue;
    testing_support::SetEnv("TZ", c.zone);
    // tzset makes the runtime reread TZ; without it, FormatTime would keep using the previous
    // zone.
    tzset();
    // Worked offsets: "XYZ3:30" is 3h30 west of UTC, so 04:50:12Z becomes 01:20:12-03:30.
    // "CET-1CEST" in May is one hour east plus summer time, so it becomes 06:50:12+02:00. A zero
    // offset is written as "Z".
    EXPECT_EQ(sdk::trace::FormatTime(at), c.local) << c.zone;
  }
  // Restore the saved TZ and reread it, so later tests see the original zone.
  testing_support::SetEnv("TZ", saved);
  tzset();
}

}  // namespace
