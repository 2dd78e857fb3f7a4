#include "plugin/commands/topics/topic.h"

#include <charconv>
#include <string>
#include <vector>

#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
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

// "[1 2 3]", "[]" for none, written over `text`.
void brokerList(const std::vector<std::int64_t>& ids, std::string& text) {
  text.assign(1, '[');
  for (std::size_t i = 0; i < ids.size(); ++i) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, ids[i]).ptr;
    if (i > 0) text += ' ';
    text.append(digits, end);
  }
  text += ']';
}

// Green when fully in sync, red when below the topic's minimum (writes would be refused),
// yellow when short of replicas but still writable.
std::string inSyncCell(const models::PartitionSummary& p, std::int64_t minInSync,
                       std::string_view text) {
  auto inSync = static_cast<std::int64_t>(p.InSyncReplicas.size());
  if (p.InSyncReplicas.size() == p.Replicas.size()) return sdk::terminal::SuccessColor(text);
  if (inSync < minInSync) return sdk::terminal::FailureColor(text);
  return sdk::terminal::AdvisoryColor(text);
}

void printTopic(sdk::terminal::UI& ui, const models::TopicDetail& detail) {
  ui.Say(T("TOPIC_HEADER"), detail.Name);
  auto summary = ui.Table({T("TOPIC_NAME"), T("TOPIC_IS_INTERNAL"), T("TOPIC_PARTITION_COUNT"),
                           T("TOPIC_REPLICATION_FACTOR")});
  summary.Add({detail.Name, detail.IsInternal ? "true" : "false",
               std::to_string(detail.PartitionCount), std::to_string(detail.ReplicationFactor)});
  summary.Print();

  ui.Say(T("TOPIC_PARTITION_HEADER"), detail.Name);
  const std::int64_t minInSync = minInSyncReplicas(detail.Configs);
  auto partitions = ui.Table({T("TOPIC_PARTITION_ID"), T("TOPIC_PARTITION_LEADER"),
                              T("TOPIC_PARTITION_REPLICAS"), T("TOPIC_PARTITION_ISR")});
  partitions.Reserve(detail.PartitionSummaries.size());
  std::string replicas, inSync;  // reused from row to row: a topic may have many partitions
  for (const models::PartitionSummary& p : detail.PartitionSummaries) {
    brokerList(p.Replicas, replicas);
    brokerList(p.InSyncReplicas, inSync);
    partitions.Add({std::to_string(p.PartitionId), std::to_string(p.Leader), replicas,
                    inSyncCell(p, minInSync, inSync)});
  }
  partitions.Print();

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

sdk::cli::Command GetTopicCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command = NewCommand("topic", ns, cliName, "TOPIC_DESCRIPTION", "TOPIC_USAGE");
  command.flags = {
      TextFlag("name, n", "TOPIC_NAME"),
      SwitchFlag("json", "TOPIC_ARG_JSON"),
  };
  return command;
}

void Topic::Run(const sdk::cli::CommandLine& cli) {
  auto name = RequireSubject(ui_, cli, config_.Name, T("TOPIC_ARG_NAME_REQUIRED"));
  if (!name) return;
  ShowFetched(ui_, api_.GetTopic(*name, config_.Json), config_.Json,
              [this](const models::TopicDetail& detail) { printTopic(ui_, detail); });
}

}  // namespace orvel
