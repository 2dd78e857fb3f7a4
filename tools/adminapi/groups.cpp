// Consumer-group resources of the admin API stand-in.
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include <fmt/format.h>

#include "adminapi/state.h"

namespace adminapi {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// "2019-03-01T10:00:00Z" or with a fraction and a numeric offset.
std::optional<std::time_t> ParseTime(const std::string& s) {
  std::tm tm{};
  int consumed = 0;
  // %n records how many characters the six fields used, so the remainder can be checked for a
  // fraction and a zone. Fewer than six converted fields means the text is refused.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &consumed) != 6) {
    return std::nullopt;
  }
  std::string_view rest = std::string_view(s).substr(consumed);
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    // The fraction's digits are skipped, so the result has whole-second precision.
    while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front())))
      rest.remove_prefix(1);
  }
  long offset = 0;
  // "Z" leaves the offset at zero. A missing zone or any other form falls to the final else and is
  // refused.
  if (rest == "Z") {
  } else if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':') {
    // Converts "+HH:MM" to seconds. For example, "+02:00" gives 7200, and "-05:30" gives -19800.
    offset = (std::stol(std::string(rest.substr(1, 2))) * 60 +
              std::stol(std::string(rest.substr(4, 2)))) *
             60;
    if (rest[0] == '-') offset = -offset;
  } else {
    return std::nullopt;
  }
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  // tm holds the local wall time. timegm reads it as UTC, and subtracting the zone offset turns it
  // into true UTC. For example, 12:00+02:00 becomes 10:00Z.
  return timegm(&tm) - offset;
}

// A partition's records arrived evenly from the topic's creation to the stand-in's start: the
// record at offset o carries the timestamp created + o * kTopicAge / end. This gives the first
// offset whose record is not older than `at`, and the end offset when every record is.
std::int64_t OffsetAt(const Topic& t, const Partition& p, std::time_t at) {
  // A time before the topic's creation counts as zero elapsed time.
  std::int64_t since = std::max<std::int64_t>(0, at - t.created);
  // This is ceiling division, so a time between two records picks the later one. With a kTopicAge
  // of 1000, end 10 and 150 seconds elapsed, (1500 + 999) / 1000 gives offset 2.
  std::int64_t offset = (since * p.end + kTopicAge - 1) / kTopicAge;
  // The result is kept within the partition's live range, so a time before creation gives p.start.
  return std::clamp(offset, p.start, p.end);
}

void ListGroups(State& s, const httplib::Request& req, httplib::Response& res) {
  // The group_filter parameter decides which IDs match, and paging is applied to the matching IDs
  // only.
  auto match = Matcher(req.get_param_value("group_filter"));
  std::vector<std::string> ids;
  for (const auto& [id, g] : s.groups) {
    if (match(id)) ids.push_back(id);
  }
  s.Paged(req, res, std::move(ids));
}

void GetGroup(State& s, const std::string& id, httplib::Response& res) {
  const Group& g = s.FindGroup(id);
  ordered_json members = ordered_json::array();
  for (const Member& m : g.members) {
    ordered_json assignments = ordered_json::array();
    for (const auto& [topic, p] : m.assignments)
      assignments.push_back({{"topic", topic}, {"partition", p}});
    members.push_back({{"consumer_id", m.consumerId},
                       {"client_id", m.clientId},
                       {"host", m.host},
                       {"assignments", assignments}});
  }
  ordered_json offsets = ordered_json::array();
  for (const auto& [key, offset] : g.offsets) {
    auto t = s.topics.find(key.first);
    // When the committed topic no longer exists, the end offset is reported equal to the committed
    // one.
    std::int64_t end = t == s.topics.end() ? offset : t->second.partitions[key.second].end;
    offsets.push_back({{"topic", key.first},
                       {"partition", key.second},
                       {"current_offset", offset},
                       {"end_offset", end}});
  }
  ordered_json body = {
      {"group_id", id}, {"state", g.State()}, {"members", members}, {"offsets", offsets}};
  res.set_content(body.dump(), "application/json");
}

void ResetOffsets(State& s, const std::string& id, const httplib::Request& req,
                  httplib::Response& res) {
  Group& g = s.FindGroup(id);
  json body = ParseBody(req);
  std::string topic = body.value("topic", "");
  std::string mode = body.value("mode", "");
  std::string value = body.value("value", "");
  bool execute = body.value("execute", false);
  if (mode != "earliest" && mode != "latest" && mode != "datetime") {
    throw Reply{400, fmt::format("Mode '{}' is not supported.", mode)};
  }
  std::optional<std::time_t> at;
  // at is set only for datetime mode, and the assignment inside the condition both parses and
  // tests the value.
  if (mode == "datetime" && !(at = ParseTime(value))) {
    throw Reply{400, fmt::format("Value '{}' is not a date-time.", value)};
  }
  // Without execute the request is a dry run: it reports the offsets it would set, even for a
  // group with members, and changes nothing.
  if (execute && g.State() != "Empty") {
    throw Reply{
        409,
        fmt::format("Consumer group '{}' has active members; stop them before resetting offsets.",
                    id)};
  }
  std::vector<std::pair<std::string, std::int64_t>> targets;
  // Naming a topic targets every one of its partitions, including ones the group never committed.
  // Without a topic, the group's committed partitions are targeted.
  if (!topic.empty()) {
    const Topic& t = s.FindTopic(topic);
    for (std::size_t p = 0; p < t.partitions.size(); ++p) targets.emplace_back(topic, p);
  } else {
    for (const auto& [key, offset] : g.offsets) targets.push_back(key);
  }
  ordered_json results = ordered_json::array();
  for (const auto& key : targets) {
    const Topic& t = s.FindTopic(key.first);
    const Partition& p = t.partitions[key.second];
    // Datetime mode maps the time to an offset. Otherwise "earliest" picks the partition start and
    // "latest" picks its end.
    std::int64_t offset = at ? OffsetAt(t, p, *at) : mode == "earliest" ? p.start : p.end;
    // With execute, partitions of a named topic that had no commit gain one here.
    if (execute) g.offsets[key] = offset;
    results.push_back({{"topic", key.first}, {"partition", key.second}, {"offset", offset}});
  }
  res.set_content(results.dump(), "application/json");
}

void DeleteGroup(State& s, const std::string& id, httplib::Response& res) {
  const Group& g = s.FindGroup(id);
  // Only a group in the Empty state can be deleted, matching the rule for an executed reset.
  if (g.State() != "Empty") throw Reply{409, fmt::format("Consumer group '{}' is not empty.", id)};
  s.groups.erase(id);
  res.status = 202;
}

}  // namespace

void AddGroupRoutes(Routes& routes) {
  routes.Get("/admin/consumergroups", ListGroups);
  // (.+) lets a group ID contain slashes. The same pattern serves GET, PATCH and DELETE.
  routes.Get(R"(/admin/consumergroups/(.+))",
             [](State& s, const auto& req, auto& res) { GetGroup(s, req.matches[1], res); });
  routes.Patch(R"(/admin/consumergroups/(.+))", [](State& s, const auto& req, auto& res) {
    ResetOffsets(s, req.matches[1], req, res);
  });
  routes.Delete(R"(/admin/consumergroups/(.+))",
                [](State& s, const auto& req, auto& res) { DeleteGroup(s, req.matches[1], res); });
}

}  // namespace adminapi
