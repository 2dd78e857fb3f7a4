/*
 * Implements `topic-delete-records`, which removes records from a topic's partitions. Each
 * --partition-offset text holds partition:offset pairs separated by semicolons.
 * parsePartitionOffsets turns all of them into one partition-to-offset map, or one error that
 * echoes every text given. Run parses, confirms unless forced, then sends a single request.
 */
#include "plugin/commands/topics/topic_delete_records.h"

#include "plugin/commands/definition.h"
#include "plugin/commands/option_text.h"
#include "plugin/commands/skeleton.h"
#include "plugin/commands/topics/topic_changes.h"

namespace orvel {

sdk::cli::CommandDefinition GetTopicDeleteRecordsCommand(std::string_view ns,
                                                         std::string_view cliName) {
  return NewCommand(
      "topic-delete-records", ns, cliName, "TOPIC-DELETE-RECORDS_DESCRIPTION",
      "TOPIC-DELETE-RECORDS_USAGE", Offered::InBothModes,
      {
          TextFlag("name, n", "TOPIC_NAME"),
          TextListFlag("partition-offset, p", "TOPIC-DELETE-RECORDS_ARG_PARTITION_OFFSET"),
          SwitchFlag("force, f", "TOPIC-DELETE-RECORDS_ARG_FORCE"),
      });
}

sdk::Expected<std::map<std::int64_t, std::int64_t>> parsePartitionOffsets(
    const std::vector<std::string>& partitionOffsets) {
  // The texts are joined with spaces for the error message; for example, "0:10" and "x" are shown
  // as "[0:10 x]".
  std::string given;
  for (const std::string& text : partitionOffsets) given += (given.empty() ? "" : " ") + text;
  const sdk::Error invalid{T("TOPIC-DELETE-RECORDS_PARSING_PARTITION_OFFSETS_FAILED_FORMAT",
                             {{"PartitionOffsets", "[" + given + "]"}})};
  // Giving no --partition-offset at all is treated as invalid, with the same message as a
  // malformed pair.
  if (partitionOffsets.empty()) return invalid;
  std::map<std::int64_t, std::int64_t> map;
  for (const std::string& text : partitionOffsets) {
    // "0:10;1:20" becomes the two entries 0→10 and 1→20, and further texts add to the same map.
    for (std::string_view pair : splitAll(text, ';')) {
      std::vector<std::string_view> parts = splitAll(pair, ':');
      // A pair with no colon, or with more than one, fails the whole input.
      if (parts.size() != 2) return invalid;
      auto partition = parseID(parts[0]);
      auto offset = parseDecimal(parts[1]);
      if (!partition || !offset) return invalid;
      // For a repeated partition the later offset wins: "0:10;0:5" gives 0→5.
      map[*partition] = *offset;
    }
  }
  return map;
}

void TopicDeleteRecords::Run(const sdk::cli::CommandLine& cli) {
  auto name = RequireSubject(ui_, cli, settings_.Name, T("TOPIC_ARG_NAME_REQUIRED"));
  if (!name) return;
  auto offsets = parsePartitionOffsets(settings_.PartitionOffset);
  // The parse error's message, which already lists the given texts, is embedded in the usage
  // failure.
  if (!offsets) {
    return ui_.FailedUsage(T("TOPIC-DELETE-RECORDS_PARSING_PARTITION_OFFSETS_FAILED",
                             {{"Error", offsets.error().message}}));
  }
  // The offsets are checked before confirming, so a malformed input never reaches the question.
  if (!ConfirmUnlessForced(ui_, settings_.Force,
                           sdk::terminal::FormatMessage(T("TOPIC-DELETE-RECORDS_CONFIRM"), *name),
                           T("TOPIC-DELETE-RECORDS_CANCELED"))) {
    return;
  }
  // Each partition is sent once, with its offset taken from the map.
  ShowDone(ui_, api_.DeleteRecordsTopic(*name, *offsets),
           TopicDone("TOPIC-DELETE-RECORDS_SUCCESS", *name));
}

}  // namespace orvel
