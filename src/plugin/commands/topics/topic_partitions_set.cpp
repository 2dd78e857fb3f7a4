/*
 * Builds the `topic-partitions-set` command definition and runs it. Run checks the topic name and
 * the partition count, then turns any `--replica-assignment` texts into a map of partition ID to
 * broker IDs with parseReplicaAssignments. It passes the name, the count and the optional map to
 * the admin API's SetTopicPartitions, and ShowDone reports the outcome. The assignment flag is
 * offered only outside the public cloud.
 */
#include "plugin/commands/topics/topic_partitions_set.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/option_text.h"
#include "plugin/commands/skeleton.h"
#include "plugin/commands/topics/topic_changes.h"
#include "plugin/mode.h"

namespace orvel {

sdk::cli::CommandDefinition GetTopicPartitionSetCommand(std::string_view ns,
                                                        std::string_view cliName) {
  // The public cloud places replicas itself.
  const bool isPublic = IsPublicName(cliName);
  sdk::cli::CommandDefinition command =
      NewCommand("topic-partitions-set", ns, cliName, "TOPIC-PARTITION-SET_DESCRIPTION",
                 isPublic ? "TOPIC-PARTITION-SET_USAGE_PUBLIC" : "TOPIC-PARTITION-SET_USAGE",
                 Offered::InBothModes,
                 {
                     TextFlag("name, n", "TOPIC_NAME"),
                     IntFlag("partitions, p", "TOPIC-PARTITION-SET_ARG_PARTITIONS"),
                 });
  // Only outside the public cloud is `--replica-assignment` added, after the shared flags; a
  // public-cloud command line cannot give it.
  if (!isPublic) {
    command.flags.push_back(
        TextListFlag("replica-assignment, a", "TOPIC-PARTITION-SET_ARG_REPLICA_ASSIGNMENT"));
  }
  return command;
}

sdk::Expected<std::map<std::int64_t, std::vector<std::int64_t>>> parseReplicaAssignments(
    const std::vector<std::string>& assignments) {
  // Every malformed piece returns this one error, so the message does not say which assignment
  // failed.
  const sdk::Error invalid{T("TOPIC-PARTITION-SET_REPLICAS_PARSE_ERROR")};
  std::map<std::int64_t, std::vector<std::int64_t>> map;
  for (const std::string& text : assignments) {
    // One flag value may hold several assignments: "3=1:2;4=2" gives partition 3 brokers {1, 2}
    // and partition 4 broker {2}.
    for (std::string_view assignment : splitAll(text, ';')) {
      std::vector<std::string_view> parts = splitAll(assignment, '=');
      // Exactly one '=' is required, so "3" and "3=1=2" both fail.
      if (parts.size() != 2) return invalid;
      auto partition = parseID(parts[0]);
      if (!partition) return invalid;
      std::vector<std::int64_t> brokers;
      // Broker IDs are pushed in the order written, so the first one stays first.
      for (std::string_view piece : splitAll(parts[1], ':')) {
        auto broker = parseID(piece);
        if (!broker) return invalid;
        brokers.push_back(*broker);
      }
      map[*partition] = std::move(brokers);
    }
  }
  return map;
}

void TopicPartitionSet::Run(const sdk::cli::CommandLine& cli) {
  auto name = RequireSubject(ui_, cli, settings_.Name, T("TOPIC_ARG_NAME_REQUIRED"));
  if (!name) return;
  // Partitions defaults to 0, so a missing flag fails here just like a count below 1 or one that
  // does not fit 32 bits.
  if (settings_.Partitions < 1 || settings_.Partitions > kMaxInt32) {
    return ui_.FailedUsage(T("TOPIC-PARTITION-SET_ARG_PARTITIONS_REQUIRED"));
  }
  // Without assignments the admin API places the new partitions' replicas itself.
  std::optional<std::map<std::int64_t, std::vector<std::int64_t>>> assignments;
  // Parsing happens only when the flag gave values; otherwise `assignments` stays nullopt rather
  // than an empty map.
  if (!settings_.ReplAssign.empty()) {
    auto parsed = parseReplicaAssignments(settings_.ReplAssign);
    // The parse error text is already translated, so it is printed as is.
    if (!parsed) return ui_.FailedUsage(parsed.error().message);
    assignments = std::move(*parsed);
  }
  ShowDone(ui_, api_.SetTopicPartitions(*name, settings_.Partitions, assignments),
           TopicDone("TOPIC-PARTITION-SET_SUCCESS", *name));
}

}  // namespace orvel
