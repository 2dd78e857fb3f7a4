#include <gtest/gtest.h>

#include "plugin/api/client.h"
#include "plugin/i18n/i18n.h"
#include "plugin/models/common.h"
#include "plugin/models/topics.h"
#include "sdk/json/json.h"

namespace {

using namespace orvel;
using sdk::json::EncodeJSON;

TEST(RecordJSON, KeyOrderAndOmittedEmpties) {
  models::TopicDetail t;
  t.Name = "orders";
  t.PartitionCount = 3;
  models::ConfigDetail c;
  c.Name = "retention.ms";
  c.Value = "1000";
  c.IsReadOnly = true;
  t.Configs = {c};
  EXPECT_EQ(
      EncodeJSON(models::ToJSON(t)),
      R"({"name":"orders","partition_count":3,"configs":[{"name":"retention.ms","value":"1000","is_read_only":true}]})");
  EXPECT_EQ(EncodeJSON(models::ToJSON(models::TopicDetail{})), R"({"name":""})");
  EXPECT_EQ(EncodeJSON(models::ToJSON(models::GroupOffsetUpdate{"", "latest", "", false})),
            R"({"mode":"latest"})");
  EXPECT_EQ(EncodeJSON(models::ToJSON(models::TopicUpdate{})), "{}");
}

TEST(RecordJSON, EscapesMarkupCharacters) {
  models::ConfigUpdateDetail c;
  c.Name = "a<b>&c";
  EXPECT_EQ(EncodeJSON(models::ToJSON(c)), R"({"name":"a\u003cb\u003e\u0026c"})");
}

TEST(RecordJSON, DecodeMatchesKeysWithoutCaseAndIgnoresUnknown) {
  auto j = sdk::json::ParseJSON(
      R"({"NAME":"t","Partition_Count":2,"extra":{"x":1},"partition_summaries":[
          {"topic_name":"t","partition_id":1,"leader":2,"replicas":[2,0],"insyncreplicas":[2]}]})");
  ASSERT_TRUE(j);
  models::TopicDetail t;
  ASSERT_FALSE(models::Decode(*j, t));
  EXPECT_EQ(t.Name, "t");
  EXPECT_EQ(t.PartitionCount, 2);
  EXPECT_EQ(t.ReplicationFactor, 0);
  ASSERT_EQ(t.PartitionSummaries.size(), 1u);
  EXPECT_EQ(t.PartitionSummaries[0].Leader, 2);
  EXPECT_EQ(t.PartitionSummaries[0].InSyncReplicas, std::vector<std::int64_t>{2});
}

TEST(RecordJSON, DecodeRejectsWrongTypes) {
  models::TopicDetail t;
  auto err = models::Decode(*sdk::json::ParseJSON(R"({"partition_count":"3"})"), t);
  ASSERT_TRUE(err);
  EXPECT_NE(err->message.find("partition_count"), std::string::npos);
}

// The parser's own text quotes what it read last, which can be a piece of a token.
TEST(RecordJSON, ParseErrorsSayWhereButNotWhatWasRead) {
  struct Case {
    const char* text;
    const char* secret;
    const char* want;
  } cases[] = {
      {"{\"access_token\": \"SECRET-abc", "SECRET",
       "parse error at line 1, column 29: syntax error while parsing value - invalid string: "
       "missing closing quote"},
      {"{\n \"apikey\": SECRETxyz}", "SECRET",
       "parse error at line 2, column 12: syntax error while parsing value - invalid literal"},
      {"[1e99999]", "99999", "number overflow"},
  };
  for (const Case& c : cases) {
    auto got = sdk::json::ParseJSON(c.text);
    ASSERT_FALSE(got) << c.text;
    EXPECT_EQ(got.error().message, c.want) << c.text;
    EXPECT_EQ(got.error().message.find(c.secret), std::string::npos) << got.error().message;
  }
}

TEST(APIError, NumberCodeKeptAsWritten) {
  models::APIError e;
  ASSERT_FALSE(models::Decode(*sdk::json::ParseJSON(R"({"error_code":40100,"message":"m"})"), e));
  EXPECT_EQ(e.Code, "40100");
  EXPECT_FALSE(e.empty());
  models::APIError quoted;
  EXPECT_TRUE(models::Decode(*sdk::json::ParseJSON(R"({"error_code":"404"})"), quoted));
}

TEST(APIError, Texts) {
  ASSERT_FALSE(orvel::i18n::Init("en_US"));
  models::APIError e{"404", "Topic 'x' does not exist.", ""};
  EXPECT_EQ(e.Text(), "Error response from server. Status code: 404. Topic 'x' does not exist.");
  e.IncidentID = "inc-1";
  EXPECT_EQ(e.Text(),
            "Error response from server. Error code: 404. Incident ID: inc-1. Topic 'x' does not "
            "exist.");
}

TEST(Conversions, SortedConfigs) {
  api::ConfigMap m{{"retention.ms", "1000"}, {"cleanup.policy", "compact"}};
  auto details = api::getSortedConfigDetails(m);
  ASSERT_EQ(details.size(), 2u);
  EXPECT_EQ(details[0].Name, "cleanup.policy");
  EXPECT_EQ(details[1].Value, "1000");
  auto resets = api::getSortedConfigUpdateDetails(m, true);
  EXPECT_EQ(EncodeJSON(models::ToJSON(resets[0])),
            R"({"name":"cleanup.policy","reset_to_default":true})");
  auto updates = api::getSortedConfigUpdateDetails(m, false);
  EXPECT_EQ(EncodeJSON(models::ToJSON(updates[1])), R"({"name":"retention.ms","value":"1000"})");
}

TEST(Conversions, ReplicaAssignmentsAndOffsets) {
  auto a = api::getReplicaAssignments({{1, {0, 1, 2}}, {2, {3}}, {3, {}}});
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(EncodeJSON(models::ToJSON(a[0])),
            R"({"id":1,"brokers":{"leader":0,"replicas":[1,2]}})");
  EXPECT_EQ(EncodeJSON(models::ToJSON(a[1])), R"({"id":2,"brokers":{"leader":3,"replicas":[]}})");
  EXPECT_EQ(EncodeJSON(models::ToJSON(a[2])), R"({"id":3,"brokers":{"leader":0,"replicas":null}})");
  models::TopicDeleteRecords d;
  d.RecordsToDelete = api::getSortedPartitionOffsets({{2, 50}, {0, 10}});
  EXPECT_EQ(
      EncodeJSON(models::ToJSON(d)),
      R"({"records_to_delete":[{"partition":0,"before_offset":10},{"partition":2,"before_offset":50}]})");
}

}  // namespace
