// The schema registry commands as the host runs them: the real executable against the admin
// API stand-in, with answers on standard input and the plug-in log under --trace. What each
// command prints for each answer is tested in-process (tests/unit/commands).
#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "adminapi/server.h"
#include "process/harness.h"

namespace testing_orvel {
namespace {

using nlohmann::json;

class SchemasTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(server_.Start(), std::nullopt);
    home_.WriteSettings({{"api-url", server_.URL()}});
    home_.WriteTarnix({{"access-token", "tok"}}, json::object());
  }
  std::string File(const std::string& name, const std::string& content) {
    auto path = home_.root() / name;
    std::ofstream(path) << content;
    return path.string();
  }

  TempHome home_;
  adminapi::Server server_{adminapi::Options{}};
};

TEST_F(SchemasTest, AddedInteractivelyListedVerifiedAndRemoved) {
  const std::string schema =
      R"({"type": "record", "name": "Order", "fields": [{"name": "id", "type": "long"}]})";
  const std::string orders = File("orders.avsc", schema);
  auto added = RunOrvel(home_, {"schema-add", "-i"}, "orders\n1\n" + orders + "\n\n");
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.err, "");
  EXPECT_NE(added.out.find("Name of the schema> orders\nSchema version> 1\n"
                           "Path to the file containing the schema> " +
                           orders + "\nCreate or verify a new schema in the registry> \n"),
            std::string::npos)
      << added.out;
  EXPECT_NE(added.out.find("Schema 'orders' version '1' was added to the registry\n"),
            std::string::npos);
  EXPECT_TRUE(added.out.ends_with("OK\n")) << added.out;

  auto listed = RunOrvel(home_, {"schemas"});
  EXPECT_TRUE(std::regex_search(
      listed.out,
      std::regex(R"(\norders +1 +active +1 +\d{1,2} [A-Z][a-z]{2} \d\d:\d\d:\d\d +\nOK\n$)")))
      << listed.out;
  auto definition = RunOrvel(home_, {"schemas", "orders", "--version", "1"});
  EXPECT_EQ(definition.out, schema + "\n");

  auto verified = RunOrvel(home_, {"schema-verify", "--name", "orders", "--version", "2", orders});
  EXPECT_EQ(verified.out, "Schema is valid\nOK\n") << verified.err;

  auto removed = RunOrvel(home_, {"schema-remove", "orders"}, "y\n");
  EXPECT_NE(removed.out.find("Schema orders removed\nOK\n"), std::string::npos) << removed.out;
  EXPECT_EQ(RunOrvel(home_, {"schemas"}).out, "No schemas were found matching the criteria\nOK\n");
}

TEST_F(SchemasTest, RefusedDefinitionShowsTheRegistryFindingsAndTheLog) {
  const std::string bad = File("bad.avsc", R"({"type": "record", "name": "Order"})");
  auto r = RunOrvel(home_, {"schema-add", "--create", "--trace", "info", bad});
  EXPECT_EQ(r.status, 0);
  // Once for the refused add, once for the verification that shows the findings.
  const std::string refusal =
      "FAILED\nOrvel API request failed:\nError response from server. Status code: 400. The "
      "schema is not valid: a record needs a \"fields\" list.\n\n";
  EXPECT_EQ(r.err, refusal + refusal);
  EXPECT_NE(r.out.find("Failed to add schema 'bad' version 'Latest' to the registry\n"),
            std::string::npos)
      << r.out;
  const std::string url = server_.URL() + "/schemas";
  for (const std::string& line : std::vector<std::string>{
           "Trace start : schema-add ",
           R"(I\d{4} \d\d:\d\d:\d\d\.\d{6} \[schema-add\] Creating new schema \(--create\)\n)",
           R"(\[schema-add\] curl -k -X POST -H "Accept:application/json" -H )"
           R"("Authorization:bearer <api key>" )" +
               url + R"(\?verify=false --data '\{"version":"Latest",)",
           R"(\[schema-add\] curl -k -X POST .*\?verify=true )",
           R"(E\d{4} \d\d:\d\d:\d\d\.\d{6} \[schema-add\] Error Error response from server)",
       }) {
    EXPECT_TRUE(std::regex_search(r.out, std::regex(line))) << line << "\nin:\n" << r.out;
  }
  EXPECT_EQ(r.out.find("tok"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace testing_orvel
