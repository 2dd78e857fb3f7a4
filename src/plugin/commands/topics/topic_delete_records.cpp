#include "plugin/commands/topics/topic_delete_records.h"

#include "plugin/commands/definition.h"

namespace orvel {

sdk::cli::Command GetTopicDeleteRecordsCommand(std::string_view ns, std::string_view cliName) {
  sdk::cli::Command command =
      NewCommand("topic-delete-records", ns, cliName, "TOPIC-DELETE-RECORDS_DESCRIPTION",
                 "TOPIC-DELETE-RECORDS_USAGE");
  command.flags = {
      TextFlag("name, n", "TOPIC_NAME"),
      TextListFlag("partition-offset, p", "TOPIC-DELETE-RECORDS_ARG_PARTITION_OFFSET"),
      SwitchFlag("force, f", "TOPIC-DELETE-RECORDS_ARG_FORCE"),
  };
  return command;
}

}  // namespace orvel
