#include "plugin/commands/topics/topic_partitions_set.h"

#include "plugin/commands/definition.h"
#include "plugin/mode.h"

namespace orvel {

sdk::cli::Command GetTopicPartitionSetCommand(std::string_view ns, std::string_view cliName) {
  // The public cloud places replicas itself.
  const bool isPublic = IsPublicName(cliName);
  sdk::cli::Command command =
      NewCommand("topic-partitions-set", ns, cliName, "TOPIC-PARTITION-SET_DESCRIPTION",
                 isPublic ? "TOPIC-PARTITION-SET_USAGE_PUBLIC" : "TOPIC-PARTITION-SET_USAGE");
  command.flags = {
      TextFlag("name, n", "TOPIC_NAME"),
      IntFlag("partitions, p", "TOPIC-PARTITION-SET_ARG_PARTITIONS"),
  };
  if (!isPublic) {
    command.flags.push_back(
        TextListFlag("replica-assignment, a", "TOPIC-PARTITION-SET_ARG_REPLICA_ASSIGNMENT"));
  }
  return command;
}

}  // namespace orvel
