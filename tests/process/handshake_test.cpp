/*
 * Checks the record the plug-in prints for the host's SendMetadata call. The CloudName in the host
 * configuration chooses the mode, and letter case decides it: "hoxa" gives the 14-command public
 * record and "Hoxa" the 38-command private one. The tests pin the exact compact opening of the
 * public record, the command order and the flag records, and compare each mode in full against
 * golden files. They also check that only the exact single argument is taken as the handshake.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "process/harness.h"

namespace testing_orvel {
namespace {

using nlohmann::ordered_json;

// Returns the command names in the order of the record's "Commands" array. ordered_json keeps the
// parsed key order, which the golden dump relies on.
std::vector<std::string> CommandNames(const ordered_json& meta) {
  std::vector<std::string> names;
  for (const auto& c : meta["Commands"]) names.push_back(c["Name"]);
  return names;
}

TEST(Handshake, PublicModeRecordIsExact) {
  TempHome home;
  home.WriteHostConfig({{"CloudName", "hoxa"}});
  auto r = RunOrvel(home, {"SendMetadata"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.out.empty());
  // The record must be a single line with no newline at all, not even a trailing one.
  EXPECT_NE(r.out.back(), '\n');
  EXPECT_EQ(r.out.find('\n'), std::string::npos) << "compact JSON expected";
  // rfind at position 0 checks that the record opens with exactly this text, key order included.
  EXPECT_EQ(
      r.out.rfind(
          R"({"Name":"orvel","Aliases":null,"Version":{"Major":1,"Minor":0,"Build":0},)"
          R"("MinCliVersion":{"Major":0,"Minor":4,"Build":3},"Namespaces":[{"ParentName":"",)"
          R"x("Name":"ov","Aliases":null,"Description":"Plugin for Dravik Orvel (build 1905130650)"}],)x"
          R"("Commands":[{"Namespace":"ov","Name":"init","Alias":"","Aliases":null,)",
          0),
      0u)
      << r.out.substr(0, 400);
  EXPECT_NE(r.out.find(R"("SDKVersion":{"Major":0,"Minor":2,"Build":1}})"), std::string::npos);

  ordered_json meta = ordered_json::parse(r.out);
  EXPECT_EQ(CommandNames(meta),
            (std::vector<std::string>{"init", "cluster", "broker", "broker-config", "topics",
                                      "topic", "topic-create", "topic-delete", "topic-update",
                                      "topic-partitions-set", "topic-delete-records", "groups",
                                      "group", "group-reset"}));
  for (const auto& c : meta["Commands"]) {
    EXPECT_EQ(c["Hidden"], false);
    EXPECT_TRUE(c["Flags"].is_array());
    // No Usage text may still contain "{{".
    EXPECT_EQ(c["Usage"].get<std::string>().find("{{"), std::string::npos) << c["Name"];
  }
}

TEST(Handshake, PrivateModeListsEveryCommandWithFlags) {
  TempHome home;
  home.WriteHostConfig({{"CloudName", "Hoxa"}});  // letter case decides: this is private mode
  auto r = RunOrvel(home, {"SendMetadata"});
  ASSERT_EQ(r.status, 0) << r.err;
  ordered_json meta = ordered_json::parse(r.out);
  auto names = CommandNames(meta);
  ASSERT_EQ(names.size(), 38u);
  EXPECT_EQ(names.front(), "init");
  EXPECT_EQ(names.back(), "connector-config-vesk-source");

  // These pointers stay valid because meta is not modified after parsing.
  const ordered_json* init = nullptr;
  const ordered_json* topics = nullptr;
  for (const auto& c : meta["Commands"]) {
    if (c["Name"] == "init") init = &c;
    if (c["Name"] == "topics") topics = &c;
  }
  ASSERT_TRUE(init && topics);
  EXPECT_EQ((*init)["Usage"].get<std::string>().rfind("tarnix ov init", 0), 0u);
  EXPECT_EQ((*init)["Flags"][0].dump(),
            R"({"Name":"namespace, n","Description":"Optional. The namespace for the cluster.",)"
            R"("HasValue":true,"Hidden":false})");
  bool json_switch = false;
  for (const auto& f : (*topics)["Flags"]) {
    // The switch passes only if a "json" flag exists and its HasValue is false. If several flags
    // matched, the last one would decide.
    if (f["Name"] == "json") json_switch = f["HasValue"] == false;
  }
  EXPECT_TRUE(json_switch);
}

// The whole record of each mode, every command with its texts and flags, against a file kept
// beside the tests (indented, so that a change reads as a diff). ORVEL_UPDATE_GOLDEN=1 writes
// the files from what the plug-in sends instead.
TEST(Handshake, EachModeSendsItsGoldenRecord) {
  const struct {
    const char* cloudName;
    const char* file;
  } modes[] = {{"Hoxa", "handshake-private.json"}, {"hoxa", "handshake-public.json"}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.file);
    TempHome home;
    home.WriteHostConfig({{"CloudName", mode.cloudName}});
    auto r = RunOrvel(home, {"SendMetadata"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Reparsing and dumping with an indent of two plus a newline gives the layout of the golden
    // files, whatever the compact form's spacing.
    const std::string got = ordered_json::parse(r.out).dump(2) + "\n";
    const std::filesystem::path golden =
        std::filesystem::path(SOURCE_DIR) / "tests/golden" / mode.file;
    // Only a value starting with '1' rewrites the file. Because the comparison follows the write,
    // the test passes in an updating run.
    if (const char* update = std::getenv("ORVEL_UPDATE_GOLDEN"); update && *update == '1') {
      std::ofstream(golden, std::ios::binary) << got;
    }
    // A missing golden file reads as an empty string, so the comparison fails.
    EXPECT_EQ(got, ReadFile(golden));
  }
}

TEST(Handshake, OnlyTheExactSingleWordIsTheHandshake) {
  // No host configuration is written here.
  TempHome home;
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"sendmetadata"}, {"SendMetadata", "x"}}) {
    auto r = RunOrvel(home, args);
    // Lower case or an extra argument falls through to ordinary parsing, which ends with status 3
    // and "No help topic".
    EXPECT_EQ(r.status, 3) << args[0];
    EXPECT_NE(r.err.find("No help topic for '" + args[0] + "'"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace testing_orvel
