// The sandbox a user starts to try the plug-in by hand: its two export lines make the
// stand-in host usable in each mode, and stopping it leaves no process behind.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "process/harness.h"

namespace testing_orvel {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Still running: present and not a zombie that its new parent has yet to collect.
bool Running(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  auto end = text.rfind(") ");
  return end != std::string::npos && text.substr(end + 2, 1) != "Z";
}

class Sandbox : public testing::Test {
 protected:
  Sandbox() {
    home_.env["ORVEL_SANDBOX"] = dir_.string();
    home_.env["BUILD_DIR"] = TOOLS_DIR;
  }
  ~Sandbox() override { Script({"stop"}); }  // whatever a failed case left running

  ProcessResult Script(const std::vector<std::string>& args) {
    return testing_orvel::Run(std::string(SOURCE_DIR) + "/scripts/sandbox.sh", args, home_.env);
  }
  // Runs `commands` in bash after the export line.
  ProcessResult Shell(const std::string& exportLine, const std::string& commands) {
    return testing_orvel::Run(
        "/bin/bash", {"-c", "eval \"$1\" && " + commands, "sandbox", exportLine}, home_.env);
  }

  TempHome home_;
  fs::path dir_ = home_.root() / "sandbox";
};

TEST_F(Sandbox, ServesBothModesUntilStopped) {
  auto started = Script({});
  ASSERT_EQ(started.status, 0) << started.err;
  std::vector<std::string> exports;
  std::istringstream lines(started.out);
  for (std::string line; std::getline(lines, line);) exports.push_back(line);
  ASSERT_EQ(exports.size(), 2u) << started.out;

  std::vector<int> pids;
  std::ifstream pidFile(dir_ / "pids");
  for (std::string line; std::getline(pidFile, line);) pids.push_back(std::stoi(line));
  ASSERT_GE(pids.size(), 3u);
  for (int pid : pids) EXPECT_TRUE(Running(pid)) << pid;

  auto priv = Shell(exports[0], "tarnix ov init && tarnix ov topics --filter 'demo-topic-0*'");
  EXPECT_EQ(priv.status, 0) << priv.err;
  EXPECT_THAT(priv.out, HasSubstr("Helm release:              demo"));
  EXPECT_THAT(priv.out, HasSubstr("demo-topic-09   \nOK\n"));
  EXPECT_EQ(priv.err, "");

  auto pub = Shell(exports[1], "hoxa ov init && hoxa ov topics --filter 'demo-topic-0*'");
  EXPECT_EQ(pub.status, 0) << pub.err;
  EXPECT_THAT(pub.out, HasSubstr("Service Key: \tdemo-key\nOK\n"));
  EXPECT_THAT(pub.out, HasSubstr("demo-topic-09   \nOK\n"));
  EXPECT_EQ(pub.err, "");

  auto stopped = Script({"stop"});
  EXPECT_EQ(stopped.status, 0) << stopped.err;
  for (int pid : pids) EXPECT_FALSE(Running(pid)) << pid;
  EXPECT_FALSE(fs::exists(dir_));
}

}  // namespace
}  // namespace testing_orvel
