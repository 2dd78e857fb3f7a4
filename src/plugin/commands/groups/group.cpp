#include "plugin/commands/groups/group.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
#include "plugin/models/groups.h"

namespace orvel {
namespace {

// One line of the group's partition table, pointing into the group's detail.
struct consumerRow {
  std::string_view topic;
  std::int64_t partition = 0;
  const models::Offset* offset = nullptr;  // none: nothing committed on the partition
  const models::Member* member = nullptr;
};

// Topic and partition: one row per partition.
using rowKey = std::pair<std::string_view, std::int64_t>;
struct rowKeyHash {
  std::size_t operator()(const rowKey& k) const {
    return std::hash<std::string_view>{}(k.first) * 31 + std::hash<std::int64_t>{}(k.second);
  }
};

// End minus committed offset with the wrap-around of 64-bit arithmetic, so that no pair of
// offsets from a server is undefined behaviour. A committed offset of -1 (none yet) is not
// special: lag is then one more than the end offset.
std::int64_t lag(std::int64_t end, std::int64_t current) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(end) -
                                   static_cast<std::uint64_t>(current));
}

// Offsets first; then each assignment names its member on the row of its partition, or adds a
// row for a partition the group has committed nothing on. A later entry for the same
// partition wins. Rows are shown by topic and then partition number.
std::vector<consumerRow> consumerRows(const models::GroupDetail& group) {
  std::vector<consumerRow> rows;
  rows.reserve(group.Offsets.size());
  std::unordered_map<rowKey, std::size_t, rowKeyHash> rowOf;  // keys point into `group`
  rowOf.reserve(group.Offsets.size());
  for (const models::Offset& o : group.Offsets) {
    auto [it, added] = rowOf.try_emplace({o.Topic, o.Partition}, rows.size());
    if (added) rows.push_back({.topic = o.Topic, .partition = o.Partition});
    rows[it->second].offset = &o;
  }
  for (const models::Member& m : group.Members) {
    for (const models::Assignment& a : m.Assignments) {
      auto [it, added] = rowOf.try_emplace({a.Topic, a.Partition}, rows.size());
      if (added) rows.push_back({.topic = a.Topic, .partition = a.Partition});
      rows[it->second].member = &m;
    }
  }
  auto byPartition = [](const consumerRow& a, const consumerRow& b) {
    return std::tie(a.topic, a.partition) < std::tie(b.topic, b.partition);
  };
  // Servers list offsets in that order already, as a rule.
  if (!std::is_sorted(rows.begin(), rows.end(), byPartition))
    std::sort(rows.begin(), rows.end(), byPartition);
  return rows;
}

void printGroup(sdk::terminal::UI& ui, const models::GroupDetail& group) {
  ui.Say(T("GROUP_HEADER"), group.GroupId);
  auto summary = ui.Table({T("GROUP_HDR_GROUP_ID"), T("GROUP_HDR_STATE")});
  summary.Add({group.GroupId, group.State});
  summary.Print();

  ui.Say("");
  auto partitions =
      ui.Table({T("GROUP_HDR_TOPIC"), T("GROUP_HDR_PARTITION"), T("GROUP_HDR_CURRENT_OFFSET"),
                T("GROUP_HDR_END_OFFSET"), T("GROUP_HDR_LAG"), T("GROUP_HDR_CLIENT"),
                T("GROUP_HDR_CONSUMER"), T("GROUP_HDR_HOST")});
  const models::Member none;
  for (const consumerRow& r : consumerRows(group)) {
    const models::Offset* o = r.offset;
    const models::Member& m = r.member != nullptr ? *r.member : none;
    // Without a committed offset: end "0", no lag.
    partitions.Add({r.topic, std::to_string(r.partition),
                    o != nullptr ? std::to_string(o->CurrentOffset) : "",
                    o != nullptr ? std::to_string(o->EndOffset) : "0",
                    o != nullptr ? std::to_string(lag(o->EndOffset, o->CurrentOffset)) : "",
                    m.ClientId, m.ConsumerId, m.Host});
  }
  partitions.Print();
}

}  // namespace

sdk::cli::CommandDefinition GetGroupCommand(std::string_view ns, std::string_view cliName) {
  return NewCommand("group", ns, cliName, "GROUP_DESCRIPTION", "GROUP_USAGE", Offered::InBothModes,
                    {
                        TextFlag("group, g", "GROUP_ARG_GROUP"),
                        SwitchFlag("json", "GROUP_ARG_JSON"),
                    });
}

void Group::Run(const sdk::cli::CommandLine& cli) {
  auto id = RequireSubject(ui_, cli, settings_.Group, T("GROUP_ARG_GROUP_REQUIRED"));
  if (!id) return;
  ShowFetched(ui_, api_.GetGroup(*id, settings_.Json), settings_.Json,
              [this](const models::GroupDetail& group) { printGroup(ui_, group); });
}

}  // namespace orvel
