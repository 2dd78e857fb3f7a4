// `ov certificates` run in-process against stubbed admin API answers, in a scratch working
// directory: the target path checks, the overwrite question, the download and the write.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "command_fixture.h"
#include "temp_files_and_env.h"

namespace testing_orvel {
namespace {

namespace fs = std::filesystem;
using testing_support::Mode;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Binary on purpose: a NUL, CR LF and high bytes must reach the file unchanged.
const std::string kKeyStore("\xfe\xed\xfe\xed\x00\x00\x00\x02\r\n\x00\xff", 12);
// Text content for the pem format, in contrast to the binary key store.
const std::string kPem = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";

// Content-Length is taken from `body.size()`, which counts the embedded NULs because kKeyStore was
// built with an explicit length.
StubResponse Certificate(const std::string& body, const std::string& type, int status = 200) {
  return {.status = status,
          .body = body,
          .header = {{"Content-Type", {type}}, {"Content-Length", {std::to_string(body.size())}}}};
}

class CertificatesTest : public CommandTest {
 protected:
  // Moves the process into a scratch directory so that default and relative file names land there.
  // The destructor restores the previous directory.
  CertificatesTest() : previous_(fs::current_path()) { fs::current_path(work_.path()); }
  // The admin API hands out the key store to the next `times` downloads.
  void ServeKeyStore(std::size_t times = 1) {
    // The stub answers only `times` requests, so a test gives exactly as many as it expects
    // downloads.
    http.Register("GET", "/files/ca-certificates",
                  Certificate(kKeyStore, "application/octet-stream"), times);
  }
  ~CertificatesTest() override { fs::current_path(previous_); }

  // Canonical, so the expected paths compare equal to the paths the command prints and writes.
  fs::path Dir() const { return fs::canonical(work_.path()); }
  std::string Written(const fs::path& path) const {
    return "Certificate successfully written to " + path.string() + "\nOK\n";
  }

 private:
  testing_support::TempDir work_;
  fs::path previous_;
};

// The default file name and the Accept header's first type follow the format, and JSON is accepted
// in both cases for error answers.
TEST_F(CertificatesTest, DefaultNameAndAcceptHeaderFollowTheFormat) {
  struct Case {
    std::vector<std::string> args;
    std::string file, accept, body, type;
  } cases[] = {
      {{"certificates"},
       "ov-cert.jks",
       "application/octet-stream,application/json",
       kKeyStore,
       "application/octet-stream"},
      {{"certificates", "--format", "pem"},
       "ov-cert.pem",
       "text/plain,application/json",
       kPem,
       "text/plain; charset=utf-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    http.Register("GET", "/files/ca-certificates", Certificate(c.body, c.type));
    auto r = Run(c.args);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, Written(Dir() / c.file));
    EXPECT_EQ(ReadFile(Dir() / c.file), c.body);
    EXPECT_EQ(http.Requests().back().url, "https://admin.example/files/ca-certificates");
    EXPECT_EQ(http.Requests().back().Header("Accept"), c.accept);
  }
}

// "PEM" is rejected, so the check uses letter case, and it happens before any request.
TEST_F(CertificatesTest, FormatIsCheckedWithLetterCaseBeforeAnything) {
  auto r = Run({"certificates", "--format", "PEM"});
  EXPECT_EQ(r.err, "FAILED\nFormat value must be one of 'pem' or 'jks'\n\n");
  EXPECT_TRUE(http.Requests().empty());
}

// Each row of the path table: what is at the path, named or by default, decides whether the
// download happens and where the certificate goes.
TEST_F(CertificatesTest, TargetPathTable) {
  WriteFile(Dir() / "plain", "a file");
  fs::create_directory(Dir() / "ov-cert.jks");  // the default name taken by a directory
  fs::create_directory(Dir() / "dir");
  WriteFile(Dir() / "old.jks", "old");
  WriteFile(Dir() / "linked.jks", "old");
  // `NoSymbolicLinks` returns a reason when links are unavailable and null otherwise.
  const bool links = testing_support::NoSymbolicLinks() == nullptr;
  if (links) fs::create_symlink(Dir() / "linked.jks", Dir() / "link.jks");
  struct Case {
    std::vector<std::string> args;
    std::string err;     // empty: the certificate was written
    fs::path written{};  // where it is then
  };
  // In order: missing parent directories are made, --force overwrites without asking, a trailing
  // slash naming a directory is refused, and the default name taken by a directory is refused. A
  // path through a regular file fails at mkdir.
  std::vector<Case> cases = {
      {{"--file", "new/deeper/cert.jks"}, "", Dir() / "new" / "deeper" / "cert.jks"},
      {{"--file", "old.jks", "--force"}, "", Dir() / "old.jks"},
      {{"--file", "dir/"},
       "FAILED\nAn existing directory has been passed as a file name: dir/\n\n"},
      {{},
       "FAILED\nUnable to create certificate file because a directory with the same name "
       "already exists: " +
           (Dir() / "ov-cert.jks").string() + "\n\n"},
      {{"--file", "plain/cert.jks"},
       "FAILED\nUnable to create directory path " + (Dir() / "plain").string() + ":\nmkdir " +
           (Dir() / "plain").string() + ": Not a directory\n\n"},
  };
  if (links) cases.push_back({{"--file", "link.jks", "--force"}, "", Dir() / "link.jks"});
  // One download for each row whose expected error is empty.
  ServeKeyStore(links ? 3 : 2);  // the rows that write
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const std::size_t before = http.Requests().size();
    std::vector<std::string> args = {"certificates"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = Run(args);
    EXPECT_EQ(r.err, c.err);
    if (!c.err.empty()) {
      // Refused paths are rejected before the download, so the request count does not change.
      EXPECT_EQ(http.Requests().size(), before) << "a refused path costs no request";
      continue;
    }
    EXPECT_EQ(r.out, Written(c.written));
    EXPECT_EQ(ReadFile(c.written), kKeyStore);
  }
  // Directories created for the target get mode 0744.
  EXPECT_MODE(Dir() / "new", 0744u);
  EXPECT_MODE(Dir() / "new/deeper", 0744u);
  if (links) {
    EXPECT_FALSE(fs::is_symlink(Dir() / "link.jks")) << "the link itself is replaced";
  }
  // The file the link pointed to keeps its old content, so the write replaced the link instead of
  // following it.
  EXPECT_EQ(ReadFile(Dir() / "linked.jks"), "old");
}

// A link planted at the output path, pointing at someone else's file outside the directory:
// it is an existing file (the question), and replacing it leaves what it points to alone.
TEST_F(CertificatesTest, LinkAtTargetIsReplacedNeverWrittenThrough) {
  if (const char* why = testing_support::NoSymbolicLinks()) GTEST_SKIP() << why;
  testing_support::TempDir elsewhere;
  const fs::path victim = elsewhere.path() / "victim";
  WriteFile(victim, "victim");
  testing_support::GiveToAnotherUser(victim);
  fs::create_symlink(victim, Dir() / "ov-cert.pem");

  // Answering "n" keeps the link in place and makes no request.
  auto kept = Run({"certificates", "--format", "pem"}, "n\n");
  EXPECT_EQ(kept.err, "FAILED\nFile " + (Dir() / "ov-cert.pem").string() +
                          " will not be downloaded from the server\n\n");
  EXPECT_TRUE(http.Requests().empty());
  EXPECT_TRUE(fs::is_symlink(Dir() / "ov-cert.pem"));

  http.Register("GET", "/files/ca-certificates", Certificate(kPem, "text/plain"));
  // Answering "y" leaves a regular file where the link was, and the file it pointed to is
  // untouched.
  auto replaced = Run({"certificates", "--format", "pem"}, "y\n");
  EXPECT_EQ(replaced.err, "");
  EXPECT_EQ(fs::symlink_status(Dir() / "ov-cert.pem").type(), fs::file_type::regular);
  EXPECT_EQ(ReadFile(Dir() / "ov-cert.pem"), kPem);
  EXPECT_EQ(ReadFile(victim), "victim");
}

TEST_F(CertificatesTest, OverwriteQuestionTakesOnlyYOrN) {
  const std::string question = "The file " + (Dir() / "cert.jks").string() +
                               " already exists in the system. Do you wish to overwrite the file "
                               "(y/n)> ";
  const std::string canceled = "FAILED\nFile " + (Dir() / "cert.jks").string() +
                               " will not be downloaded from the server\n\n";
  struct Case {
    std::string input;
    bool overwritten;
    std::string asked;  // the question and the echoed answers
  } cases[] = {
      {"Y\n", true, question + "Y\n"},
      {"yes\nn\n", false,
       question + "yes\nInvalid response. Response may only be 'y' or 'n'\n" + question + "n\n"},
      {"", false, question},  // no answer to read: the file stays
  };
  // Only the first row downloads, so one served answer is enough.
  ServeKeyStore();  // the row that overwrites
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    WriteFile(Dir() / "cert.jks", "old");
    const std::size_t before = http.Requests().size();
    auto r = Run({"certificates", "--file", "cert.jks"}, c.input);
    // Only a prefix is compared, since a successful overwrite adds the written message after the
    // question.
    EXPECT_EQ(r.out.substr(0, c.asked.size()), c.asked);
    EXPECT_EQ(ReadFile(Dir() / "cert.jks"), c.overwritten ? kKeyStore : "old");
    EXPECT_EQ(http.Requests().size(), before + (c.overwritten ? 1 : 0));
    EXPECT_EQ(r.err, c.overwritten ? "" : canceled);
  }
}

TEST_F(CertificatesTest, FailedDownloadWritesNothing) {
  struct Case {
    StubResponse answer;
    std::string err;
  } cases[] = {
      {Certificate(R"({"error_code":404,"message":"no such resource"})", "application/json", 404),
       "FAILED\nThe certificates command is not supported in this version of Orvel.\n\n"},
      {Certificate(R"({"error_code":503,"message":"try later"})", "application/json", 503),
       "FAILED\nOrvel API request failed:\nError response from server. Status code: 503. "
       "try later\n\n"},
  };
  WriteFile(Dir() / "kept.jks", "old");
  for (const Case& c : cases) {
    // Two answers, one for each target file below. A 404 maps to a message that the command is not
    // supported, while other statuses report the server's message.
    http.Register("GET", "/files/ca-certificates", c.answer, 2);
    for (const char* file : {"kept.jks", "new/missing.jks"}) {
      SCOPED_TRACE(file);
      auto r = Run({"certificates", "--file", file, "--force"});
      EXPECT_EQ(r.err, c.err);
      EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(ReadFile(Dir() / "kept.jks"), "old");
    EXPECT_FALSE(fs::exists(Dir() / "new/missing.jks"));
    // The parent directory is made before the download and stays after it fails.
    EXPECT_TRUE(fs::is_directory(Dir() / "new")) << "made before the download, and kept";
  }
}

TEST_F(CertificatesTest, FailedWriteIsReportedWithoutSuccess) {
  const std::optional<fs::path> full = testing_support::FullDevice();
  if (!full) GTEST_SKIP() << "no device here refuses every write";
  ServeKeyStore();
  // A device where every write fails shows that a failed write reports the system's error and
  // prints no success line.
  auto r = Run({"certificates", "--file", full->string()});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "FAILED\nUnable to create certificate file " + full->string() +
                       ":\nNo space left on device\n\n");
}

TEST_F(CertificatesTest, ReadOnlyDirectoryIsAPermissionFailure) {
  if (const char* why = testing_support::NoPermissionBits()) GTEST_SKIP() << why;
  if (testing_support::RunsAsRoot()) GTEST_SKIP() << "permissions do not stop root";
  fs::create_directory(Dir() / "locked");
  fs::permissions(Dir() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  ServeKeyStore();
  auto locked = Run({"certificates", "--file", "locked/cert.jks"});
  // Permissions are restored right after the run so the temporary directory can be removed.
  fs::permissions(Dir() / "locked", fs::perms::owner_all);
  EXPECT_EQ(locked.out, "");
  EXPECT_EQ(locked.err, "FAILED\nUnable to write file " + (Dir() / "locked/cert.jks").string() +
                            " because you do not have permission\n\n");
}

}  // namespace
}  // namespace testing_orvel
