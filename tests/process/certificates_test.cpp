// `ov certificates` and a connector configuration as the host runs them: the real executable
// against the admin API stand-in, with the overwrite question answered on standard input and
// a process killed while it writes the certificate.
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "adminapi/server.h"
#include "process/harness.h"

namespace testing_orvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class CertificatesTest : public testing::Test {
 protected:
  void Start(adminapi::Options options = {}) {
    server_ = std::make_unique<adminapi::Server>(options);
    ASSERT_EQ(server_->Start(), std::nullopt);
    home_.WriteSettings({{"api-url", server_->URL()}});
    home_.WriteTarnix({{"access-token", "tok"}}, json::object());
  }
  fs::path Dir() const { return fs::canonical(home_.root()); }

  TempHome home_;
  std::unique_ptr<adminapi::Server> server_;
};

void Write(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

TEST_F(CertificatesTest, OverwriteQuestionAnsweredOnStandardInput) {
  Start();
  const fs::path file = Dir() / "ov-cert.pem";
  Write(file, "old");
  auto r =
      RunOrvel(home_, {"certificates", "--format", "pem", "--file", file.string()}, "yes\ny\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string shown = ShownPath(file);
  const std::string question = "The file " + shown +
                               " already exists in the system. Do you wish to overwrite the file "
                               "(y/n)> ";
  EXPECT_EQ(r.out, question + "yes\nInvalid response. Response may only be 'y' or 'n'\n" +
                       question + "y\nCertificate successfully written to " + shown + "\nOK\n");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(ReadFile(file).starts_with("-----BEGIN CERTIFICATE-----\n")) << ReadFile(file);
}

TEST_F(CertificatesTest, ServiceWithoutCertificateDownload) {
  Start({.certificates = false});
  auto r = RunOrvel(home_, {"certificates", "--file", (Dir() / "c.jks").string()});
  EXPECT_EQ(r.err,
            "FAILED\nThe certificates command is not supported in this version of Orvel.\n\n");
  EXPECT_FALSE(fs::exists(Dir() / "c.jks"));
}

// Whether the process `pid` has a file of `dir` open: it is writing the new content, which
// stays beside the old file (unnamed, where the system allows) until it is complete.
bool WritingIn(pid_t pid, const fs::path& dir) {
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    if (fs::read_symlink(fd.path(), ec).string().starts_with(dir.string() + "/")) return true;
  }
  return false;
}

// The certificate's new content exists only beside the old file until it is complete, so a
// process killed in the middle of writing leaves the old certificate whole.
TEST_F(CertificatesTest, KillDuringTheWriteLeavesTheOldFileWhole) {
  Start();
  const fs::path file = Dir() / "ov-cert.jks";
  const std::string old = "the old key store";
  bool caught = false;
  // Larger certificates until the kill lands while the new content is being written.
  for (std::size_t size = std::size_t{32} << 20; !caught && size <= (std::size_t{512} << 20);
       size *= 4) {
    Write(file, old);
    server_->Inject({.method = "GET",
                     .path = "/files/ca-certificates",
                     .status = 200,
                     .contentType = "application/octet-stream",
                     .body = std::string(size, '\x7f')});
    pid_t pid = StartOrvel(home_, {"certificates", "--file", file.string(), "--force"});
    ASSERT_GT(pid, 0);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (!WritingIn(pid, Dir())) continue;
      kill(pid, SIGKILL);
      caught = true;
      break;
    }
    if (caught) waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(caught) << "every write finished before it could be interrupted";
  EXPECT_EQ(ReadFile(file), old);
}

TEST_F(CertificatesTest, SinkConfigurationWrittenAsProperties) {
  Start();
  auto r = RunOrvel(home_, {"connector-config-vesk-sink", "--topics", "orders,payments",
                            "--vesk-queue-manager", "QM1", "--vesk-connection-name-list",
                            "mq1(1414),mq2(1414)", "--vesk-channel", "DEV.APP.SVRCONN",
                            "--vesk-queue", "DEV.QUEUE.1", "--file", (Dir() / "sink").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "OK\n");
  const std::string text = ReadFile(Dir() / "sink.properties");
  for (const char* line :
       {"connector.class=com.vesk.connect.sink.VeskSinkConnector\n", "topics=orders,payments\n",
        "vesk.connection.name.list=mq1(1414),mq2(1414)\n", "vesk.persistent=true\n",
        "vesk.user.name=\nvesk.password=\n",
        "key.converter=org.apache.kafka.connect.storage.StringConverter\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
}

}  // namespace
}  // namespace testing_orvel
