// `ov connector-config-vesk-sink` and `-source` run in-process against stubbed admin API
// answers: the request, the checks before it, and the properties and JSON deliveries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "command_fixture.h"
#include "temp_files_and_env.h"

namespace testing_orvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The four vesk connection flags that both connector commands need. Sink and the source test
// append them after their own flags.
const std::vector<std::string> kVeskDetails = {"--vesk-queue-manager",
                                               "QM1",
                                               "--vesk-connection-name-list",
                                               "host1(1414),host2(1414)",
                                               "--vesk-channel",
                                               "DEV.APP",
                                               "--vesk-queue",
                                               "DEV.QUEUE.1"};

// What the admin API completes a sink request with; the connection list comes back in its
// own spelling, which the properties text does not use.
const json kSinkConfig = {{"name", "vesk-sink"},
                          {"connector.class", "com.vesk.connect.sink.VeskSinkConnector"},
                          {"tasks.max", "1"},
                          {"topics", "a,b"},
                          {"vesk.queue.manager", "QM1"},
                          {"vesk.connection.mode", "client"},
                          {"vesk.connection.name.list", "host1(1414), host2(1414)"},
                          {"vesk.channel.name", "DEV.APP"},
                          {"vesk.queue", "DEV.QUEUE.1"},
                          {"vesk.ssl.peer.name", "CN=QM1,O=Example \"Q\" <Corp>"},
                          {"key.converter", "string:x;y{z}"},
                          {"value.converter", "org.apache.kafka.connect.storage.StringConverter"}};

const std::string kSinkProperties =
    "name=vesk-sink\n"
    "connector.class=com.vesk.connect.sink.VeskSinkConnector\n"
    "tasks.max=1\n"
    "topics=a,b\n"
    "vesk.queue.manager=QM1\n"
    "vesk.connection.mode=client\n"
    "vesk.connection.name.list=host1(1414),host2(1414)\n"
    "vesk.channel.name=DEV.APP\n"
    "vesk.queue=DEV.QUEUE.1\n"
    "vesk.user.name=\n"
    "vesk.password=\n"
    "vesk.ssl.peer.name=CN=QM1,O=Example \"Q\" \\u003cCorp\\u003e\n"
    "key.converter=string:x;y{z}\n"
    "value.converter=org.apache.kafka.connect.storage.StringConverter";

const std::string kSinkJSON =
    R"j({"name":"vesk-sink","config":{"connector.class":"com.vesk.connect.sink.VeskSinkConnector",)j"
    R"j("tasks.max":"1","topics":"a,b","vesk.queue.manager":"QM1","vesk.connection.mode":"client",)j"
    R"j("vesk.connection.name.list":"host1(1414), host2(1414)","vesk.channel.name":"DEV.APP",)j"
    R"j("vesk.queue":"DEV.QUEUE.1","vesk.user.name":"","vesk.password":"",)j"
    R"j("vesk.ssl.peer.name":"CN=QM1,O=Example \"Q\" \u003cCorp\u003e",)j"
    R"j("key.converter":"string:x;y{z}",)j"
    R"j("value.converter":"org.apache.kafka.connect.storage.StringConverter"}})j";

// Each test gets its own temporary directory, work_, for output files.
class ConnectorsTest : public CommandTest {
 protected:
  // The admin API generates the sink configuration for every request from now on.
  void ServeSink() {
    http.RegisterRepeatable("POST", "/admin/connectors/vesksink",
                            {.status = 200, .body = kSinkConfig.dump()});
  }
  // Runs the sink command with --topics "a,b" and the vesk details, then the extra arguments, so
  // each test supplies only what it varies.
  Ran Sink(std::vector<std::string> more) {
    std::vector<std::string> args = {"connector-config-vesk-sink", "--topics", "a,b"};
    args.insert(args.end(), kVeskDetails.begin(), kVeskDetails.end());
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  }
  // Returns the canonical form of the work directory, so paths built from it are fully resolved.
  fs::path Dir() const { return fs::canonical(work_.path()); }

 private:
  testing_support::TempDir work_;
};

// With only the required flags, the request body fills in defaults: maxTasks "1",
// veskMessageBuilder "default", and "string" for both converters. The topics and connection list
// are sent as given.
TEST_F(ConnectorsTest, SinkSendsItsDefaultsAndPrintsProperties) {
  ServeSink();
  auto r = Sink({});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kSinkProperties + "\nOK\n");
  ASSERT_EQ(http.Requests().size(), 1u);
  EXPECT_EQ(http.Requests()[0].url, "https://admin.example/admin/connectors/vesksink");
  EXPECT_EQ(*http.Requests()[0].body,
            R"j({"maxTasks":"1","topics":"a,b","queueManager":"QM1",)j"
            R"j("connectionName":"host1(1414),host2(1414)","channelName":"DEV.APP",)j"
            R"j("queue":"DEV.QUEUE.1","veskMessageBuilder":"default","keyConverter":"string",)j"
            R"j("valueConverter":"string"})j");
}

// With --json, the sink command prints kSinkJSON followed by OK on its own line.
TEST_F(ConnectorsTest, SinkPrintsJSON) {
  ServeSink();
  auto r = Sink({"--json"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kSinkJSON + "\nOK\n");
}

// The source command posts to its own path. It sends topic, recordKeyHeader and veskRecordBuilder
// in place of the sink's topics and message builder. "+3" for --max-tasks passes the check and is
// sent as typed. Its properties output holds name, topic, the connection list, the empty
// credentials and the record builder.
TEST_F(ConnectorsTest, SourceSendsItsOwnDetails) {
  http.Register(
      "POST", "/admin/connectors/vesksource",
      {.status = 200, .body = R"j({"name":"vesk-source","topic":"t","vesk.record.builder":"b"})j"});
  std::vector<std::string> args = {"connector-config-vesk-source",
                                   "--topic",
                                   "t",
                                   "--record-key-header",
                                   "k",
                                   "--max-tasks",
                                   "+3"};
  args.insert(args.end(), kVeskDetails.begin(), kVeskDetails.end());
  auto r = Run(args);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "name=vesk-source\ntopic=t\nvesk.connection.name.list=host1(1414),host2(1414)\n"
            "vesk.user.name=\nvesk.password=\nvesk.record.builder=b\nOK\n");
  ASSERT_EQ(http.Requests().size(), 1u);
  EXPECT_EQ(*http.Requests()[0].body,
            R"j({"maxTasks":"+3","topic":"t","queueManager":"QM1",)j"
            R"j("connectionName":"host1(1414),host2(1414)","channelName":"DEV.APP",)j"
            R"j("queue":"DEV.QUEUE.1","veskRecordBuilder":"default","recordKeyHeader":"k",)j"
            R"j("keyConverter":"string","valueConverter":"string"})j");
}

// No request is ever made here. An invalid --max-tasks fails on its own even when other details
// are missing; otherwise every missing flag is listed in one message. Zero, negative and
// non-numeric task counts all fail.
TEST_F(ConnectorsTest, ChecksBeforeTheRequest) {
  const std::string missingAll =
      "FAILED\nYou have not provided the following flags:\n"
      "--vesk-queue-manager is not specified\n"
      "--vesk-connection-name-list is not specified. This flag expects a comma sperated list "
      "for example: --vesk-connection-name-list=\"connectionsampleaddress1(1001),"
      "sampleaddress2(1002)\"\n"
      "--vesk-channel is not specified\n"
      "--vesk-queue is not specified\n"
      "--topic is not specified\n\n\n";
  const std::string badTasks =
      "FAILED\nInvalid value for --max-tasks. The value must be a whole number of at least 1.\n\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"connector-config-vesk-source"}, missingAll},
      // An invalid task count hides the missing details.
      {{"connector-config-vesk-source", "--max-tasks", "0"}, badTasks},
      {{"connector-config-vesk-sink", "--max-tasks", "-3"}, badTasks},
      {{"connector-config-vesk-sink", "--max-tasks", "x"}, badTasks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto r = Run(c.args);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(http.Requests().empty());
}

TEST_F(ConnectorsTest, FileNameFollowsTheOutputFormat) {
  ServeSink();
  const std::string mismatch =
      "FAILED\nYou cannot use the --json flag in conjunction with a file name that includes the "
      ".properties extension.\nYou cannot create a file with the .json extension without the "
      "--json flag.\nPlease add or remove the --json flag.\n\n";
  struct Case {
    std::string file;
    bool json;
    std::string written;  // empty: refused
  } cases[] = {
      {"out", false, "out.properties"},
      {"out", true, "out.json"},
      {"sub/out.JSON", true, "sub/out.JSON.json"},
      {"p.properties", false, "p.properties"},
      {"q.properties", true, ""},
      {"r.json", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> more = {"--file", (Dir() / c.file).string()};
    if (c.json) more.push_back("--json");
    auto r = Sink(more);
    if (c.written.empty()) {
      EXPECT_EQ(r.err, mismatch);
      EXPECT_FALSE(fs::exists(Dir() / c.file));
      continue;
    }
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "OK\n") << "nothing but OK when writing to a file";
    EXPECT_EQ(ReadFile(Dir() / c.written), c.json ? kSinkJSON : kSinkProperties);
  }
}

// An existing target without --force is refused and keeps its content. The request is still sent
// first, so the check happens after the answer.
TEST_F(ConnectorsTest, ExistingFileNeedsForce) {
  ServeSink();
  const fs::path file = Dir() / "sink.properties";
  WriteFile(file, "old");
  auto refused = Sink({"--file", file.string()});
  EXPECT_EQ(refused.err, "FAILED\nThe file " + file.string() +
                             " already exists in the system.\nUse the --force flag to overwrite "
                             "this file\n\n");
  EXPECT_EQ(ReadFile(file), "old");
  EXPECT_EQ(http.Requests().size(), 1u) << "the file is checked after the answer";

  auto forced = Sink({"--file", file.string(), "--force"});
  EXPECT_EQ(forced.out, "OK\n");
  EXPECT_EQ(ReadFile(file), kSinkProperties);
}

// A link planted at the output path, pointing outside the directory: it is an existing file
// (--force), and replacing it leaves what it points to alone.
TEST_F(ConnectorsTest, LinkAtTargetIsReplacedNeverWrittenThrough) {
  // Skipped where symbolic links cannot be created; NoSymbolicLinks returns the reason.
  if (const char* why = testing_support::NoSymbolicLinks()) GTEST_SKIP() << why;
  ServeSink();
  testing_support::TempDir elsewhere;
  const fs::path victim = elsewhere.path() / "victim";
  WriteFile(victim, "victim");
  const fs::path link = Dir() / "sink.properties";
  fs::create_symlink(victim, link);

  // The name without an extension resolves to sink.properties, so the refusal names the link's
  // path.
  auto refused = Sink({"--file", (Dir() / "sink").string()});
  EXPECT_EQ(refused.err, "FAILED\nThe file " + link.string() +
                             " already exists in the system.\nUse the --force flag to overwrite "
                             "this file\n\n");
  EXPECT_TRUE(fs::is_symlink(link));

  // After --force, the link itself is replaced by a regular file, and the file it pointed to keeps
  // its content. symlink_status checks the path without following a link.
  auto forced = Sink({"--file", (Dir() / "sink").string(), "--force"});
  EXPECT_EQ(forced.out, "OK\n");
  EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::regular);
  EXPECT_EQ(ReadFile(link), kSinkProperties);
  EXPECT_EQ(ReadFile(victim), "victim");
}

// Two cases fail: a directory matching the resolved output name, and a plain file used as a parent
// directory. err is compared only up to the expected message's length.
TEST_F(ConnectorsTest, FileProblemsAreReported) {
  ServeSink();
  WriteFile(Dir() / "plain", "a file");
  fs::create_directory(Dir() / "dir.properties");
  struct Case {
    fs::path file;
    std::string err;
  } cases[] = {
      {Dir() / "dir", "FAILED\nAn existing directory has been passed as a file name: " +
                          (Dir() / "dir.properties").string() + "\n\n"},
      {Dir() / "plain/x", "FAILED\nUnable to create directory path " + (Dir() / "plain").string() +
                              ":\nmkdir " + (Dir() / "plain").string() + ": Not a directory\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto r = Sink({"--file", c.file.string()});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
  }
}

// Skipped where a file size limit cannot be set. With an 8-byte limit during the run, the forced
// write fails with "File too large", nothing goes to out, and the existing content is still there
// afterwards.
TEST_F(ConnectorsTest, FailedWriteKeepsTheOldFile) {
  if (const char* why = testing_support::FileSizeLimit::Unsupported()) GTEST_SKIP() << why;
  ServeSink();
  const fs::path file = Dir() / "sink.properties";
  WriteFile(file, "old");
  Ran r;
  {
    // The limit holds only inside this block, so the checks after it run without it.
    testing_support::FileSizeLimit tiny(8);
    r = Sink({"--file", file.string(), "--force"});
  }
  const std::string failed = "FAILED\nUnable to create file: " + file.string() + "\n";
  EXPECT_EQ(r.err.substr(0, failed.size()), failed);
  EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(file), "old");
}

// The error body first; an answer above 399 without one fails with its status line.
TEST_F(ConnectorsTest, RequestFailure) {
  // A JSON error with a message yields the status code and that message. A JSON body without one,
  // such as {} or one with only a detail field, yields the status line. A body that is not JSON is
  // quoted after "; message:".
  struct Case {
    StubResponse answer;
    std::string error;
  } cases[] = {
      {{.status = 400, .body = R"j({"error_code":400,"message":"bad queue"})j"},
       "Error response from server. Status code: 400. bad queue"},
      {{.status = 400, .body = "{}"}, "400 Bad Request"},
      {{.status = 500, .body = R"({"detail":"down"})"}, "500 Internal Server Error"},
      {{.status = 502, .body = "<html>"},
       "Error response from server. Status code: 502; message: <html>"},
  };
  for (const Case& c : cases) {
    // Each case registers its own answer before its run, so each run gets the answer for that
    // case.
    http.Register("POST", "/admin/connectors/vesksink", c.answer);
    auto r = Sink({});
    EXPECT_EQ(r.err, "FAILED\nOrvel API request failed:\n" + c.error + "\n\n");
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace testing_orvel
