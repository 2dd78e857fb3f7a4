// The option syntaxes typed on the command line: --config, --replica-assignment and
// --partition-offset; one value a line, the first byte choosing the syntax.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/commands/config_options.h"
#include "plugin/commands/topics/topic_delete_records.h"
#include "plugin/commands/topics/topic_partitions_set.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::string> values(1);
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == '\n') {
      values.emplace_back();
    } else {
      values.back() += static_cast<char>(data[i]);
    }
  }
  switch (data[0] % 4) {
    case 0:
      (void)orvel::parseConfigs(values, false);
      break;
    case 1:
      (void)orvel::parseConfigs(values, true);
      break;
    case 2:
      (void)orvel::parseReplicaAssignments(values);
      break;
    default:
      (void)orvel::parsePartitionOffsets(values);
      break;
  }
  return 0;
}
