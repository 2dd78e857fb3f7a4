// Topic resources of the admin API stand-in.
#include <httplib.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include <fmt/format.h>

#include "adminapi/state.h"

namespace adminapi {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Builds the JSON for one topic. A partition's in-sync list is its replicas minus the offline
// brokers.
ordered_json TopicJSON(const State& s, const std::string& name, const Topic& t) {
  ordered_json summaries = ordered_json::array();
  for (std::size_t i = 0; i < t.partitions.size(); ++i) {
    const Partition& p = t.partitions[i];
    std::vector<std::int64_t> inSync;
    std::copy_if(p.replicas.begin(), p.replicas.end(), std::back_inserter(inSync),
                 [&](std::int64_t b) { return !s.offlineBrokers.contains(b); });
    std::int64_t leader = p.leader;
    // With replicas 1, 2, 0 and broker 1 offline, the in-sync list is 2, 0 and the reported leader
    // is 2.
    if (s.offlineBrokers.contains(leader)) leader = inSync.empty() ? -1 : inSync.front();
    summaries.push_back({{"topic_name", name},
                         {"partition_id", i},
                         {"leader", leader},
                         {"replicas", p.replicas},
                         {"inSyncReplicas", inSync}});
  }
  ordered_json configs = ordered_json::array();
  // Only overrides are listed, each with the source DYNAMIC_TOPIC_CONFIG.
  for (const auto& [k, v] : t.configs) {
    configs.push_back({{"name", k}, {"value", v}, {"source", "DYNAMIC_TOPIC_CONFIG"}});
  }
  return {{"name", name},
          {"is_internal", t.internal},
          {"partition_count", t.partitions.size()},
          {"replication_factor", t.replicationFactor},
          {"partition_summaries", summaries},
          {"configs", configs}};
}

void ListTopics(State& s, const httplib::Request& req, httplib::Response& res) {
  auto match = Matcher(req.get_param_value("topic_filter"));
  // Only the exact text 'true' includes internal topics.
  bool internal = req.get_param_value("include_internal") == "true";
  std::vector<std::string> names;
  for (const auto& [name, t] : s.topics) {
    if ((internal || !t.internal) && match(name)) names.push_back(name);
  }
  s.Paged(req, res, std::move(names));
}

void CreateTopic(State& s, const httplib::Request& req, httplib::Response& res) {
  json body = ParseBody(req);
  std::string name = body.value("name", "");
  // A missing name and an empty one get the same 422.
  if (name.empty()) throw Reply{422, "Topic name is required."};
  // One to 249 letters, digits, '.', '_' or '-'.
  static const std::regex legal("[a-zA-Z0-9._-]{1,249}");
  if (!std::regex_match(name, legal))
    throw Reply{422, fmt::format("Topic name '{}' is not valid.", name)};
  // Checked before the counts, so a duplicate name gets 409 even when its counts are invalid too.
  if (s.topics.contains(name)) throw Reply{409, fmt::format("Topic '{}' already exists.", name)};
  std::int64_t partitions = body.value("partition_count", 1);
  std::int64_t replication = body.value("replication_factor", 3);
  if (partitions < 1) throw Reply{422, "Partition count must be at least 1."};
  if (replication < 1 || replication > kBrokers) {
    throw Reply{422, fmt::format("Replication factor must be between 1 and {}.", kBrokers)};
  }
  // Fill 0: a created topic starts with empty partitions, start and end both 0.
  s.AddTopic(name, partitions, replication, 0);
  // Configs are applied once the topic exists; a later entry with the same name overwrites an
  // earlier one.
  for (const json& c : body.value("configs", json::array())) {
    s.topics[name].configs[c.value("name", "")] = c.value("value", "");
  }
  // Accepted with no body, as for every change in this file.
  res.status = 202;
}

// A broker list that the cluster can hold: known, distinct brokers.
void CheckBrokers(std::int64_t partition, const std::vector<std::int64_t>& brokers) {
  // Broker IDs must lie in 0 to kBrokers - 1. For leader 1 with replicas 1 and 2, the second 1
  // fails because insert reports it already present.
  std::set<std::int64_t> seen;
  for (std::int64_t b : brokers) {
    if (b < 0 || b >= kBrokers || !seen.insert(b).second) {
      throw Reply{422, fmt::format("Invalid replica assignment for partition {}.", partition)};
    }
  }
}

// Every check comes first, so that a refused request leaves the topic as it was.
void UpdateTopic(State& s, const std::string& name, const httplib::Request& req,
                 httplib::Response& res) {
  Topic& t = s.FindTopic(name);
  json body = ParseBody(req);
  const auto current = static_cast<std::int64_t>(t.partitions.size());
  // An absent count defaults to the current size, which adds no partitions.
  const std::int64_t count = body.value("new_total_partition_count", current);
  // An explicit count must grow the topic: a topic with 3 partitions refuses 3 or 2.
  if (count <= current && body.contains("new_total_partition_count")) {
    throw Reply{422,
                fmt::format("Topic '{}' already has {} partitions; the new count must be greater.",
                            name, current)};
  }
  std::map<std::int64_t, std::vector<std::int64_t>> assigned;
  for (const json& a : body.value("replica_assignments", json::array())) {
    std::int64_t id = a.value("id", -1);
    // Assignments may only name partitions being added: growing 3 to 5 allows ids 3 and 4, and
    // without a new count every id is refused.
    if (id < current || id >= count)
      throw Reply{422, fmt::format("Partition {} is not a new partition.", id)};
    // The leader heads the list, so a replicas list that repeats the leader fails the distinct
    // check.
    std::vector<std::int64_t> brokers = {a["brokers"].value("leader", 0)};
    for (const json& r : a["brokers"].value("replicas", json::array()))
      brokers.push_back(r.get<std::int64_t>());
    CheckBrokers(id, brokers);
    assigned[id] = std::move(brokers);
  }

  // New partitions take the rotating default placement unless an assignment names them; an
  // assigned leader is also its partition's first replica.
  for (std::int64_t p = current; p < count; ++p) {
    t.partitions.push_back(State::NewPartition(t, p, 0));
    if (auto a = assigned.find(p); a != assigned.end()) {
      t.partitions.back().leader = a->second.front();
      t.partitions.back().replicas = a->second;
    }
  }
  for (const json& c : body.value("configs", json::array())) {
    std::string key = c.value("name", "");
    // reset_to_default removes the override, so the topic goes back to its default; removing an
    // absent key changes nothing.
    if (c.value("reset_to_default", false)) {
      t.configs.erase(key);
    } else {
      t.configs[key] = c.value("value", "");
    }
  }
  res.status = 202;
}

// Records below each offset go; an offset past the partition's end is refused, and so is the
// whole request with it.
void DeleteRecords(State& s, const std::string& name, const httplib::Request& req,
                   httplib::Response& res) {
  Topic& t = s.FindTopic(name);
  json body = ParseBody(req);
  // Offsets are collected first so that one bad entry leaves every partition untouched; a
  // partition named twice keeps the later offset.
  std::map<std::int64_t, std::int64_t> before;
  for (const json& r : body.value("records_to_delete", json::array())) {
    std::int64_t id = r.value("partition", -1);
    if (id < 0 || id >= static_cast<std::int64_t>(t.partitions.size())) {
      throw Reply{422, fmt::format("Partition {} does not exist in topic '{}'.", id, name)};
    }
    std::int64_t offset = r.value("before_offset", 0);
    // before_offset may equal end, which deletes every record of the partition.
    if (offset < 0 || offset > t.partitions[id].end) {
      throw Reply{422, fmt::format("Offset {} is out of range for partition {} (end {}).", offset,
                                   id, t.partitions[id].end)};
    }
    before[id] = offset;
  }
  for (const auto& [id, offset] : before) {
    Partition& p = t.partitions[id];
    // start only moves forward: an offset below the current start leaves start as it is.
    p.start = std::max(p.start, offset);
  }
  res.status = 202;
}

void DeleteTopic(State& s, const std::string& name, httplib::Response& res) {
  // Called only for its 404 when the topic does not exist.
  s.FindTopic(name);
  s.topics.erase(name);
  for (auto& [id, g] : s.groups) {
    // Committed offsets on the topic are removed from every group; member assignments are left as
    // they are.
    std::erase_if(g.offsets, [&](const auto& o) { return o.first.first == name; });
  }
  res.status = 202;
}

}  // namespace

void AddTopicRoutes(Routes& routes) {
  routes.Get("/admin/topics", ListTopics);
  routes.Post("/admin/topics", CreateTopic);
  // [^/]+ stops at '/', so this path never reaches the single-topic DELETE below.
  routes.Delete(R"(/admin/topics/([^/]+)/records)", [](State& s, const auto& req, auto& res) {
    DeleteRecords(s, req.matches[1], req, res);
  });
  // Serves the cached body when there is one. Otherwise FindTopic may throw a 404 before anything
  // is cached, and a built body stays cached until the next non-GET request or broker change.
  Handler getTopic = [](State& s, const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    auto cached = s.topicBodies.find(name);
    if (cached == s.topicBodies.end()) {
      cached = s.topicBodies.emplace(name, TopicJSON(s, name, s.FindTopic(name)).dump()).first;
    }
    res.set_content(cached->second, "application/json");
  };
  routes.Get(R"(/admin/topics/([^/]+))", getTopic);
  // The /ui path is answered by the same handler and cache.
  routes.Get(R"(/ui/topics/([^/]+))", getTopic);
  routes.Patch(R"(/admin/topics/([^/]+))", [](State& s, const auto& req, auto& res) {
    UpdateTopic(s, req.matches[1], req, res);
  });
  routes.Delete(R"(/admin/topics/([^/]+))",
                [](State& s, const auto& req, auto& res) { DeleteTopic(s, req.matches[1], res); });
}

}  // namespace adminapi
