// Cluster, broker and entity (quota) configuration resources of the admin API stand-in.
#include <httplib.h>

#include <cstdlib>
#include <optional>

#include <fmt/format.h>

#include "adminapi/state.h"

namespace adminapi {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using EntityPath = std::vector<std::pair<std::string, std::string>>;

// The broker configuration the stand-in knows, by name; a read-only entry changes only with
// the static configuration (which restarts the brokers).
struct KnownConfig {
  // Entry name, matched exactly and case-sensitively.
  const char* name;
  // Default value, used when no layer overrides it.
  const char* value;
  bool readOnly = false;
  // A sensitive entry is listed without its value.
  bool sensitive = false;
};

constexpr KnownConfig kBrokerConfigs[] = {
    {"auto.create.topics.enable", "false", true},
    {"background.threads", "10"},
    {"compression.type", "producer"},
    {"log.cleaner.threads", "1"},
    {"log.retention.bytes", "-1"},
    {"log.retention.ms", "604800000"},
    {"log.segment.bytes", "1073741824"},
    {"message.max.bytes", "1048588"},
    {"min.insync.replicas", "1"},
    {"num.io.threads", "8"},
    {"num.network.threads", "3"},
    {"num.partitions", "1", true},
    {"ssl.keystore.password", "", false, true},
    {"unclean.leader.election.enable", "false"},
};

// The only quota names an entity change may set or reset.
constexpr const char* kEntityKeys[] = {"request_percentage", "producer_byte_rate",
                                       "consumer_byte_rate"};

// Linear search of kBrokerConfigs; nullptr means the name is unknown.
const KnownConfig* FindKnown(const std::string& name) {
  for (const KnownConfig& c : kBrokerConfigs) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

ordered_json BrokerJSON(std::int64_t id) {
  constexpr const char* kRacks[] = {"zone-a", "zone-b", "zone-c"};
  // The rack cycles by id: broker 4 gets kRacks[1], "zone-b".
  return {{"id", id},
          {"host", fmt::format("broker-{}.orvel.local", id)},
          {"port", 9093},
          {"rack", kRacks[id % 3]}};
}

// The whole text must parse as a number in [0, kBrokers). Input like "", "1x" or "-1" gives 404.
// strtoll skips leading blanks, so " 2" is still accepted.
std::int64_t FindBroker(const std::string& text) {
  char* end = nullptr;
  long long id = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || id < 0 || id >= kBrokers) {
    throw Reply{404, fmt::format("Broker '{}' does not exist.", text)};
  }
  return id;
}

// One entry as broker `id` sees it, with where its value comes from.
ordered_json ConfigJSON(const State& s, std::int64_t id, const KnownConfig& c) {
  // An empty map stands in for a broker without its own overrides, so the loop below treats every
  // layer alike.
  static const std::map<std::string, std::string> kNone;
  auto broker = s.brokerConfigs.find(id);
  // Layers in precedence order; the first one holding the name wins. For example, with
  // background.threads=20 set for the cluster and 30 for broker 1, broker 1 reports 30 from
  // DYNAMIC_BROKER_CONFIG and broker 2 reports 20 from DYNAMIC_DEFAULT_BROKER_CONFIG.
  const std::pair<const std::map<std::string, std::string>*, const char*> layers[] = {
      {broker == s.brokerConfigs.end() ? &kNone : &broker->second, "DYNAMIC_BROKER_CONFIG"},
      {&s.clusterConfigs, "DYNAMIC_DEFAULT_BROKER_CONFIG"},
      {&s.staticConfigs, "STATIC_BROKER_CONFIG"}};
  std::string value = c.value;
  std::string source = "DEFAULT_CONFIG";
  for (const auto& [values, from] : layers) {
    auto it = values->find(c.name);
    if (it == values->end()) continue;
    value = it->second;
    source = from;
    break;
  }
  ordered_json entry = {{"name", c.name}};
  // A sensitive entry never exposes its value, wherever the value came from.
  if (!c.sensitive) entry["value"] = value;
  entry["source"] = source;
  entry["is_default"] = source == "DEFAULT_CONFIG";
  entry["is_sensitive"] = c.sensitive;
  entry["is_read_only"] = c.readOnly;
  return entry;
}

// The configuration of broker `id`: every entry when verbose, else those set anywhere.
ordered_json BrokerConfigsJSON(const State& s, std::int64_t id, bool verbose,
                               const std::string& filter) {
  auto match = Matcher(filter);
  ordered_json list = ordered_json::array();
  for (const KnownConfig& c : kBrokerConfigs) {
    ordered_json entry = ConfigJSON(s, id, c);
    // Without verbose, only entries whose source is not the built-in default are listed; the
    // filter applies in both modes.
    if ((verbose || !entry["is_default"].get<bool>()) && match(c.name)) list.push_back(entry);
  }
  return list;
}

ordered_json ClusterJSON(const State& s) {
  ordered_json brokers = ordered_json::array();
  for (std::int64_t id = 0; id < kBrokers; ++id) brokers.push_back(BrokerJSON(id));
  ordered_json configs = ordered_json::array();
  // Only cluster-wide dynamic overrides are listed here, not per-broker or static ones.
  for (const auto& [name, value] : s.clusterConfigs) {
    const KnownConfig* c = FindKnown(name);
    ordered_json entry = {{"name", name}};
    if (!c->sensitive) entry["value"] = value;
    entry["source"] = "DYNAMIC_DEFAULT_BROKER_CONFIG";
    entry["is_sensitive"] = c->sensitive;
    configs.push_back(entry);
  }
  return {{"id", "orvel-demo-cluster"},
          {"controller", BrokerJSON(0)},
          {"brokers", brokers},
          {"configs", configs}};
}

// The entries of a change, every one checked before any is applied: name, then the new
// value or none for a reset to the default.
using Changes = std::vector<std::pair<std::string, std::optional<std::string>>>;

// All entries are checked before any is returned, so a bad entry rejects the whole request and
// Apply never runs on part of it. An entry without a name is checked as "". reset_to_default takes
// precedence over a value, and a value must be a JSON string.
Changes ReadChanges(const json& entries, const std::function<void(const std::string&)>& check) {
  if (!entries.is_array()) throw Reply{400, "Request body must hold a list of configurations."};
  Changes changes;
  for (const json& e : entries) {
    std::string name = e.value("name", "");
    check(name);
    if (e.value("reset_to_default", false)) {
      changes.emplace_back(name, std::nullopt);
    } else if (e.contains("value")) {
      changes.emplace_back(name, e["value"].get<std::string>());
    } else {
      throw Reply{422,
                  fmt::format("Configuration '{}' needs a value or a reset to default.", name)};
    }
  }
  return changes;
}

// A reset erases the name, so lookups fall through to the next layer. When a name appears twice,
// the later entry wins.
void Apply(const Changes& changes, std::map<std::string, std::string>& into) {
  for (const auto& [name, value] : changes) {
    if (value) {
      into[name] = *value;
    } else {
      into.erase(name);
    }
  }
}

// A dynamic change may name any known entry that is not read-only.
Changes DynamicChanges(const httplib::Request& req) {
  // The changes come from the body's "configs" member; if it is missing, the list is empty and
  // nothing changes.
  return ReadChanges(ParseBody(req).value("configs", json::array()), [](const std::string& name) {
    const KnownConfig* c = FindKnown(name);
    if (c == nullptr) throw Reply{404, fmt::format("Configuration '{}' does not exist.", name)};
    if (c->readOnly) {
      throw Reply{422, fmt::format("Configuration '{}' is read-only; it can only be set in the "
                                   "static configuration of all brokers.",
                                   name)};
    }
  });
}

// The (type, name) pairs of an entity path, read from the request as sent so that a name
// holding an encoded "/" stays one name: users and/or clients, the user first.
EntityPath ParseEntityPath(const httplib::Request& req) {
  // Works on the raw target, so "/admin/entities/users/a%2Fb/clients/c/configs" splits into users,
  // a/b, clients, c and gives the pairs (users, a/b) and (clients, c).
  std::string_view target = req.target;
  target = target.substr(0, target.find('?'));
  target.remove_prefix(std::string_view("/admin/entities/").size());
  target.remove_suffix(std::string_view("/configs").size());
  std::vector<std::string> segments;
  for (std::size_t start = 0;;) {
    std::size_t slash = target.find('/', start);
    segments.push_back(
        httplib::detail::decode_url(std::string(target.substr(start, slash - start)), false));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  EntityPath path;
  for (std::size_t i = 0; i + 1 < segments.size(); i += 2) {
    path.emplace_back(segments[i], segments[i + 1]);
  }
  // Accepted shapes: one users or clients pair, or a users pair followed by a clients pair. An odd
  // segment count such as "users" alone, or clients before users, gives 404.
  bool valid = segments.size() % 2 == 0 && !path.empty() && path.size() <= 2 &&
               (path[0].first == "users" || path[0].first == "clients") &&
               (path.size() == 1 || (path[0].first == "users" && path[1].first == "clients"));
  if (!valid) throw Reply{404, fmt::format("No entity at {}.", req.path)};
  return path;
}

void EntityChange(State& s, const httplib::Request& req) {
  EntityPath path = ParseEntityPath(req);
  // Unlike the other changes, the quota list is the body itself, not a "configs" member.
  Changes changes = ReadChanges(json::parse(req.body), [](const std::string& name) {
    for (const char* key : kEntityKeys) {
      if (name == key) return;
    }
    throw Reply{404, fmt::format("Quota '{}' does not exist.", name)};
  });
  // Each new value must parse fully as a number before anything is stored: "1.5" passes, while ""
  // and "1.5k" give 422.
  for (const auto& [name, value] : changes) {
    if (!value) continue;
    char* end = nullptr;
    std::strtod(value->c_str(), &end);
    if (value->empty() || *end != '\0') {
      throw Reply{422, fmt::format("Quota '{}' must be a number, not '{}'.", name, *value)};
    }
  }
  // Indexing creates an empty entry for a new path; the next line removes it again if every quota
  // was reset, so a path without quotas holds no entry.
  Apply(changes, s.entityConfigs[path]);
  if (s.entityConfigs[path].empty()) s.entityConfigs.erase(path);
}

}  // namespace

void AddClusterRoutes(Routes& routes) {
  routes.Get("/admin/cluster", [](State& s, const auto&, auto& res) {
    res.set_content(ClusterJSON(s).dump(), "application/json");
  });
  routes.Patch("/admin/cluster", [](State& s, const auto& req, auto& res) {
    // Cluster-wide defaults; a broker's own override still takes precedence over them.
    Apply(DynamicChanges(req), s.clusterConfigs);
    res.status = 202;
  });
  // Any known entry, read-only ones included; the service then restarts every broker.
  routes.Patch("/kubernetes/configmap/cluster", [](State& s, const auto& req, auto& res) {
    Changes changes =
        ReadChanges(ParseBody(req).value("configs", json::array()), [](const std::string& name) {
          if (FindKnown(name) == nullptr) {
            throw Reply{404, fmt::format("Configuration '{}' does not exist.", name)};
          }
        });
    // Static values rank below both dynamic layers, so a dynamic override still hides them.
    Apply(changes, s.staticConfigs);
    res.status = 202;
  });
  routes.Get(R"(/admin/brokers/([^/]+))", [](State& s, const auto& req, auto& res) {
    std::int64_t id = FindBroker(req.matches[1]);
    ordered_json broker = BrokerJSON(id);
    // The single-broker view lists only entries that are set somewhere, with no filter.
    broker["configs"] = BrokerConfigsJSON(s, id, false, "");
    res.set_content(broker.dump(), "application/json");
  });
  routes.Get(R"(/admin/brokers/([^/]+)/configs)", [](State& s, const auto& req, auto& res) {
    std::int64_t id = FindBroker(req.matches[1]);
    // Only the exact text "true" turns verbose on.
    bool verbose = req.get_param_value("verbose") == "true";
    res.set_content(BrokerConfigsJSON(s, id, verbose, req.get_param_value("config_filter")).dump(),
                    "application/json");
  });
  routes.Patch(R"(/admin/brokers/([^/]+))", [](State& s, const auto& req, auto& res) {
    std::int64_t id = FindBroker(req.matches[1]);
    // Indexing creates the broker's override map on first change.
    Apply(DynamicChanges(req), s.brokerConfigs[id]);
    res.status = 202;
  });
  routes.Get(R"(/admin/entities/(.*)/configs)", [](State& s, const auto& req, auto& res) {
    ordered_json list = ordered_json::array();
    // An entity without stored quotas yields an empty list, not 404; an invalid path still gives
    // 404.
    auto it = s.entityConfigs.find(ParseEntityPath(req));
    if (it != s.entityConfigs.end()) {
      for (const auto& [name, value] : it->second)
        list.push_back({{"name", name}, {"value", value}});
    }
    res.set_content(list.dump(), "application/json");
  });
  routes.Patch(R"(/admin/entities/(.*)/configs)", [](State& s, const auto& req, auto& res) {
    EntityChange(s, req);
    res.status = 202;
  });
}

}  // namespace adminapi
