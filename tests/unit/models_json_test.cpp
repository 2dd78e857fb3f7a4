/*
 * Checks the JSON layer behind the plugin's models: encoding that writes members in field-table
 * order and drops those marked to be left out when empty, one string writer shared by
 * AppendString, record values and map keys, decoding that matches keys without regard to case and
 * skips unknown ones, and errors that name the field they sit in. Parse errors must give a
 * position but never echo the input. APIError decoding and texts, and the api helpers that turn
 * maps into sorted model lists, are checked the same way. Only APIError.Texts touches shared
 * state: it loads the en_US catalog and unloads it at its end.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <tuple>

#include <nlohmann/json.hpp>

#include "plugin/api/api_client.h"
#include "plugin/i18n/i18n.h"
#include "plugin/models/common.h"
#include "plugin/models/groups.h"
#include "plugin/models/topics.h"
#include "sdk/json/json.h"
#include "sdk/json/record.h"

namespace {

using namespace orvel;
using sdk::json::Decode;
using sdk::json::Encode;

// TopicDetail leaves out members that are empty, such as ReplicationFactor at 0, but writes those
// it has in table order, nested records included.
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
      Encode((t)),
      R"({"name":"orders","partition_count":3,"configs":[{"name":"retention.ms","value":"1000","is_read_only":true}]})");
  // An empty TopicDetail still yields "name", so that member is written even when empty while
  // every other one of its members is dropped.
  EXPECT_EQ(Encode((models::TopicDetail{})), R"({"name":""})");
  EXPECT_EQ(Encode((models::GroupOffsetUpdate{"", "latest", "", false})), R"({"mode":"latest"})");
  EXPECT_EQ(Encode((models::TopicUpdate{})), "{}");
}

TEST(RecordJSON, EscapesMarkupCharacters) {
  models::ConfigUpdateDetail c;
  c.Name = "a<b>&c";
  EXPECT_EQ(Encode((c)), R"({"name":"a\u003cb\u003e\u0026c"})");
}

// Records and the handshake (written text by text) share one string writer; each case is
// checked through both, and as a key.
TEST(RecordJSON, StringEscapes) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"plain", R"("plain")"},
      {"q\"b\\s/", R"("q\"b\\s/")"},
      {"\b\f\n\r\t\x01\x1f\x7f", R"("\b\f\n\r\t\u0001\u001f)"
                                 "\x7f\""},
      {"<a>&", R"("\u003ca\u003e\u0026")"},
      {"\xe6\x97\xa5 \xc3\xa9 \xf0\x9f\x98\x80", "\"\xe6\x97\xa5 \xc3\xa9 \xf0\x9f\x98\x80\""},
      {"bad \xff <", "\"bad \xef\xbf\xbd \\u003c\""},
      {"cut \xe2\x82", "\"cut \xef\xbf\xbd\""},
  };
  for (const auto& c : cases) {
    std::string appended;
    sdk::json::AppendString(appended, c.text);
    EXPECT_EQ(appended, c.json) << c.text;
    models::ConfigUpdateDetail record;
    record.Name = c.text;
    EXPECT_EQ(Encode(record), "{\"name\":" + c.json + "}") << c.text;
    // The same writer serves map keys, so a one-entry map gives the quoted text followed by ":1".
    EXPECT_EQ(Encode(std::map<std::string, int>{{c.text, 1}}), "{" + c.json + ":1}") << c.text;
  }
}

TEST(RecordJSON, DecodeMatchesKeysWithoutCaseAndIgnoresUnknown) {
  // "NAME", "Partition_Count" and "insyncreplicas" all reach their members; the unknown "extra"
  // object is skipped whole, and ReplicationFactor, absent here, stays 0.
  auto got = Decode<models::TopicDetail>(
      R"({"NAME":"t","Partition_Count":2,"extra":{"x":1},"partition_summaries":[
          {"topic_name":"t","partition_id":1,"leader":2,"replicas":[2,0],"insyncreplicas":[2]}]})");
  ASSERT_TRUE(got) << got.error().message;
  const models::TopicDetail& t = *got;
  EXPECT_EQ(t.Name, "t");
  EXPECT_EQ(t.PartitionCount, 2);
  EXPECT_EQ(t.ReplicationFactor, 0);
  ASSERT_EQ(t.PartitionSummaries.size(), 1u);
  EXPECT_EQ(t.PartitionSummaries[0].Leader, 2);
  EXPECT_EQ(t.PartitionSummaries[0].InSyncReplicas, std::vector<std::int64_t>{2});
}

TEST(RecordJSON, DecodeRejectsWrongTypes) {
  auto got = Decode<models::TopicDetail>(R"({"partition_count":"3"})");
  ASSERT_FALSE(got);
  // The field name comes first, and the decoder's own message is nested after it.
  EXPECT_EQ(got.error().message,
            "json: field \"partition_count\": json: cannot decode string into an integer");
  // A 1.5 is refused for an integer even deep inside arrays of nested records.
  EXPECT_FALSE(Decode<models::GroupDetail>(R"({"members":[{"assignments":[{"partition":1.5}]}]})"));
  EXPECT_FALSE(Decode<models::Topics>(R"({"a":1})"));
}

// A record of every kind of member the field table supports.
struct Sample {
  std::int32_t Small = 0;
  std::optional<std::vector<std::string>> Names;
  std::map<std::string, models::Assignment> ByName;
  double Ratio = 0;
  std::string Kept = "kept";

  // Each Field ties a JSON key to a member pointer with optional flags; only by_name carries
  // kOmitEmpty, so only that member is dropped when empty.
  static constexpr auto JSONFields() {
    using sdk::json::Field;
    return std::tuple{Field{"small", &Sample::Small}, Field{"names", &Sample::Names},
                      Field{"by_name", &Sample::ByName, sdk::json::kOmitEmpty},
                      Field{"ratio", &Sample::Ratio}, Field{"kept", &Sample::Kept}};
  }
};

TEST(RecordJSON, EveryMemberKindBothWays) {
  auto got = Decode<Sample>(
      R"({"small":-7,"names":["a"],"BY_NAME":{"x":{"topic":"t","partition":2}},"ratio":0.5,)"
      R"("kept":null})");
  ASSERT_TRUE(got) << got.error().message;
  EXPECT_EQ(got->Small, -7);
  EXPECT_EQ(got->Names, std::vector<std::string>{"a"});
  EXPECT_EQ(got->ByName.at("x").Partition, 2);
  EXPECT_EQ(got->Kept, "kept");  // null leaves a member as it was
  EXPECT_EQ(Encode(*got),
            R"({"small":-7,"names":["a"],"by_name":{"x":{"topic":"t","partition":2}},)"
            R"("ratio":0.5,"kept":"kept"})");
  // Sample{} keeps an empty optional as null, writes 0 as 0.0 because Ratio is a double, keeps
  // Kept's initial value and drops by_name.
  EXPECT_EQ(Encode(Sample{}), R"({"small":0,"names":null,"ratio":0.0,"kept":"kept"})");

  // 2147483648 is one past the largest 32-bit signed value, so Small refuses it.
  EXPECT_FALSE(Decode<Sample>(R"({"small":2147483648})")) << "out of range for 32 bits";
  auto nulled = Decode<Sample>(R"({"names":null})");
  ASSERT_TRUE(nulled);
  EXPECT_FALSE(nulled->Names.has_value());
  // Keys that differ only in case fill the same member, as a stream reads them: the later stays.
  auto twice = Decode<models::Assignment>(R"({"topic":"exact","TOPIC":"folded"})");
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->Topic, "folded");
}

// The parser's own text quotes what it read last, which can be a piece of a token.
TEST(RecordJSON, ParseErrorsSayWhereButNotWhatWasRead) {
  // secret is a piece of the input that must not show up anywhere in the message; the last case
  // has no position at all, only "number overflow".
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
  // A numeric error_code is stored in the text member Code as the digits it was written with,
  // while a quoted "404" is refused.
  auto e = Decode<models::APIError>(R"({"error_code":40100,"message":"m"})");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Code, "40100");
  EXPECT_FALSE(e->empty());
  EXPECT_EQ(e->AsError().code, "40100");
  EXPECT_TRUE(e->AsError().fromErrorBody);
  EXPECT_FALSE(Decode<models::APIError>(R"({"error_code":"404"})"));
}

TEST(APIError, Texts) {
  // Init returns a falsy value when it loads the catalog. With no incident ID the text says
  // "Status code"; once IncidentID is set it says "Error code" and adds the incident.
  ASSERT_FALSE(orvel::i18n::Init("en_US"));
  models::APIError e{"404", "Topic 'x' does not exist.", ""};
  EXPECT_EQ(e.Text(), "Error response from server. Status code: 404. Topic 'x' does not exist.");
  e.IncidentID = "inc-1";
  EXPECT_EQ(e.Text(),
            "Error response from server. Error code: 404. Incident ID: inc-1. Topic 'x' does not "
            "exist.");
  orvel::i18n::Unload();
}

TEST(Conversions, SortedConfigs) {
  // Both helpers return entries sorted by name, so cleanup.policy comes before retention.ms. With
  // reset true a detail carries reset_to_default and no value; with false it carries the value and
  // no reset flag.
  api::ConfigMap m{{"retention.ms", "1000"}, {"cleanup.policy", "compact"}};
  auto details = api::GetSortedConfigDetails(m);
  ASSERT_EQ(details.size(), 2u);
  EXPECT_EQ(details[0].Name, "cleanup.policy");
  EXPECT_EQ(details[1].Value, "1000");
  auto resets = api::GetSortedConfigUpdateDetails(m, true);
  EXPECT_EQ(Encode((resets[0])), R"({"name":"cleanup.policy","reset_to_default":true})");
  auto updates = api::GetSortedConfigUpdateDetails(m, false);
  EXPECT_EQ(Encode((updates[1])), R"({"name":"retention.ms","value":"1000"})");
}

TEST(Conversions, ReplicaAssignmentsAndOffsets) {
  // The first broker of each list becomes the leader and the rest the replicas: {0,1,2} gives
  // leader 0 with [1,2], {3} gives leader 3 with [], and {} gives leader 0 with null.
  auto a = api::GetReplicaAssignments({{1, {0, 1, 2}}, {2, {3}}, {3, {}}});
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(Encode((a[0])), R"({"id":1,"brokers":{"leader":0,"replicas":[1,2]}})");
  EXPECT_EQ(Encode((a[1])), R"({"id":2,"brokers":{"leader":3,"replicas":[]}})");
  EXPECT_EQ(Encode((a[2])), R"({"id":3,"brokers":{"leader":0,"replicas":null}})");
  models::TopicDeleteRecords d;
  // Offsets are sorted by partition, so {2,50},{0,10} is written with partition 0 first.
  d.RecordsToDelete = api::GetSortedPartitionOffsets({{2, 50}, {0, 10}});
  EXPECT_EQ(
      Encode((d)),
      R"({"records_to_delete":[{"partition":0,"before_offset":10},{"partition":2,"before_offset":50}]})");
}

}  // namespace
