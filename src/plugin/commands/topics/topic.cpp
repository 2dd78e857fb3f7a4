#include "plugin/commands/topics/topic.h"

#include <charconv>
#include <string>
#include <vector>

#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
#include "plugin/models/topics.h"
#include "sdk/terminal/color.h"

namespace orvel {
namespace {

// The topic's "min.insync.replicas" as a decimal integer; 0 when absent or not a number.
std::int64_t minInSyncReplicas(const std::vector<models::ConfigDetail>& configs) {
  for (const models::ConfigDetail& c : configs) {
    if (c.Name != "min.insync.replicas") continue;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(c.Value.data(), c.Value.data() + c.Value.size(), value);
    return ec == std::errc() && end == c.Value.data() + c.Value.size() ? value : 0;
  }
  return 0;
}

// "[1 2 3]", "[]" for none, written over `text`: digits straight into room made for the longest
// list of that many ids, as appending piece by piece costs more than the digits.
void brokerList(const std::vector<std::int64_t>& ids, std::string& text) {
  constexpr std::size_t kLongestId = 21;  // "-9223372036854775808" and the space before it
  text.resize(2 + ids.size() * kLongestId);
  char* p = text.data();
  char* end = p + text.size();
  *p++ = '[';
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) *p++ = ' ';
    p = std::to_chars(p, end, ids[i]).ptr;
  }
  *p++ = ']';
  text.resize(p - text.data());
}

// The partitions table, filled as partitions are read, so that a topic of many partitions is
// held as table rows only. The in-sync cell is green when fully in sync, red when below the
// topic's minimum (writes would be refused), yellow when short of replicas but still
// writable; the minimum comes with the configurations, after the partitions, so a row short
// of replicas takes its colour once everything is read.
class PartitionTable {
 public:
  explicit PartitionTable(sdk::terminal::UI& ui)
      : table_(ui.Table({T("TOPIC_PARTITION_ID"), T("TOPIC_PARTITION_LEADER"),
                         T("TOPIC_PARTITION_REPLICAS"), T("TOPIC_PARTITION_ISR")})) {}

  void Add(const models::PartitionSummary& p) {
    brokerList(p.Replicas, replicas_);
    if (p.InSyncReplicas == p.Replicas) {
      inSync_ = replicas_;
    } else {
      brokerList(p.InSyncReplicas, inSync_);
    }
    bool whole = p.InSyncReplicas.size() == p.Replicas.size();
    std::size_t row =
        table_.AddOwn({std::to_string(p.PartitionId), std::to_string(p.Leader), replicas_,
                       whole ? sdk::terminal::SuccessColor(inSync_) : inSync_});
    if (!whole)
      short_.push_back({row, static_cast<std::int64_t>(p.InSyncReplicas.size()), inSync_});
  }

  void Print(std::int64_t minInSync) {
    for (const Short& s : short_) {
      table_.Set(s.row, kInSyncColumn,
                 s.inSync < minInSync ? sdk::terminal::FailureColor(s.text)
                                      : sdk::terminal::AdvisoryColor(s.text));
    }
    table_.Print();
  }

 private:
  static constexpr std::size_t kInSyncColumn = 3;
  struct Short {
    std::size_t row;
    std::int64_t inSync;
    std::string text;
  };

  sdk::terminal::Table table_;
  std::string replicas_, inSync_;  // reused from row to row
  std::vector<Short> short_;
};

void printTopic(sdk::terminal::UI& ui, const models::TopicDetail& detail,
                PartitionTable& partitions) {
  ui.Say(T("TOPIC_HEADER"), detail.Name);
  auto summary = ui.Table({T("TOPIC_NAME"), T("TOPIC_IS_INTERNAL"), T("TOPIC_PARTITION_COUNT"),
                           T("TOPIC_REPLICATION_FACTOR")});
  summary.Add({detail.Name, detail.IsInternal ? "true" : "false",
               std::to_string(detail.PartitionCount), std::to_string(detail.ReplicationFactor)});
  summary.Print();

  ui.Say(T("TOPIC_PARTITION_HEADER"), detail.Name);
  partitions.Print(minInSyncReplicas(detail.Configs));

  if (detail.Configs.empty()) {
    ui.Say(T("TOPIC_CFG_NO_OVERRIDES"), detail.Name);
    return;
  }
  ui.Say(T("TOPIC_CFG_HEADER"), detail.Name);
  auto configs = ui.Table({T("TOPIC_CFG_NAME"), T("TOPIC_CFG_VALUE")});
  for (const models::ConfigDetail& c : detail.Configs) configs.Add({c.Name, c.Value});
  configs.Print();
}

}  // namespace

sdk::cli::CommandDefinition GetTopicCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("topic", ns, cliName, "TOPIC_DESCRIPTION", "TOPIC_USAGE", Offered::InBothModes,
                    {
                        TextFlag("name, n", "TOPIC_NAME"),
                        SwitchFlag("json", "TOPIC_ARG_JSON"),
                    });
}

void Topic::Run(const sdk::cli::CommandLine& cli) {
  auto name = RequireSubject(ui_, cli, settings_.Name, T("TOPIC_ARG_NAME_REQUIRED"));
  if (!name) return;
  PartitionTable partitions(ui_);
  auto take = [&partitions](models::PartitionSummary&& p) { partitions.Add(p); };
  ShowFetched(ui_, api_.GetTopic(*name, settings_.Json, take), settings_.Json,
              [&](const models::TopicDetail& detail) { printTopic(ui_, detail, partitions); });
}

}  // namespace orvel
