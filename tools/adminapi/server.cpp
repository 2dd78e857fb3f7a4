#include "adminapi/server.h"

#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/http.h"
#include "common/tls.h"

namespace adminapi {

using nlohmann::json;
using nlohmann::ordered_json;

// The service's state; outside an anonymous namespace because Server::Impl holds it.
namespace state {

constexpr int kBrokers = 3;

struct Partition {
  std::int64_t leader = 0;
  std::vector<std::int64_t> replicas;
  std::int64_t start = 0, end = 0;
};

struct Topic {
  bool internal = false;
  std::int64_t replicationFactor = 3;
  std::vector<Partition> partitions;
  std::map<std::string, std::string> configs;  // overrides only
  std::time_t created = 0;
};

struct Member {
  std::string consumerId, clientId, host;
  std::vector<std::pair<std::string, std::int64_t>> assignments;
};

struct Group {
  std::vector<Member> members;
  std::map<std::pair<std::string, std::int64_t>, std::int64_t> offsets;  // committed
  std::string State() const { return members.empty() ? "Empty" : "Stable"; }
};

// An answer that ends a handler early.
struct Reply {
  int status;
  std::string message;
};

}  // namespace state

namespace {

using namespace state;

// "orders*" matches by wildcard over the whole name; "/ord.+/" is a regular expression found
// anywhere in the name.
std::function<bool(const std::string&)> Matcher(const std::string& filter) {
  if (filter.empty()) return [](const std::string&) { return true; };
  if (filter.size() >= 2 && filter.front() == '/' && filter.back() == '/') {
    std::regex re(filter.substr(1, filter.size() - 2));  // throws on a bad expression
    return [re](const std::string& name) { return std::regex_search(name, re); };
  }
  std::string pattern;
  for (char c : filter) {
    if (c == '*') {
      pattern += ".*";
    } else if (std::strchr("\\^$.|?+()[]{}", c) != nullptr) {
      pattern += std::string("\\") + c;
    } else {
      pattern += c;
    }
  }
  std::regex re(pattern);
  return [re](const std::string& name) { return std::regex_match(name, re); };
}

std::int64_t IntParam(const httplib::Request& req, const char* name, std::int64_t fallback) {
  if (!req.has_param(name)) return fallback;
  std::string v = req.get_param_value(name);
  char* end = nullptr;
  long long n = std::strtoll(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0' || n < 1)
    throw Reply{400, fmt::format("Invalid {} '{}'.", name, v)};
  return n;
}

json ParseBody(const httplib::Request& req) {
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object())
    throw Reply{400, "Request body is not a JSON object."};
  return body;
}

// "2019-03-01T10:00:00Z" or with a fraction and a numeric offset.
std::optional<std::time_t> ParseTime(const std::string& s) {
  std::tm tm{};
  int consumed = 0;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &consumed) != 6) {
    return std::nullopt;
  }
  std::string_view rest = std::string_view(s).substr(consumed);
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front())))
      rest.remove_prefix(1);
  }
  long offset = 0;
  if (rest == "Z") {
  } else if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':') {
    offset = (std::stol(std::string(rest.substr(1, 2))) * 60 +
              std::stol(std::string(rest.substr(4, 2)))) *
             60;
    if (rest[0] == '-') offset = -offset;
  } else {
    return std::nullopt;
  }
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return timegm(&tm) - offset;
}

}  // namespace

struct Server::Impl {
  using Topic = state::Topic;
  using Group = state::Group;
  using Partition = state::Partition;

  Options options;
  standin::Listener listener;

  mutable std::mutex mu;
  std::map<std::string, Topic> topics;
  std::map<std::string, Group> groups;
  std::vector<RecordedRequest> requests;
  std::vector<Fault> faults;
  std::set<std::int64_t> offlineBrokers;
  // Bodies of topics already shown, so that a benchmark times the client rather than the
  // stand-in building a large topic again; any change drops them.
  std::map<std::string, std::string> topicBodies;
  std::atomic<int> incidents{0};

  // Call with `mu` held.
  void AddTopic(const std::string& name, std::int64_t partitions, std::int64_t replication,
                std::int64_t fill) {
    Topic t;
    t.replicationFactor = replication;
    t.created = std::time(nullptr) - 7 * 24 * 3600;
    for (std::int64_t p = 0; p < partitions; ++p) t.partitions.push_back(NewPartition(t, p, fill));
    topics[name] = std::move(t);
  }

  static Partition NewPartition(const Topic& t, std::int64_t id, std::int64_t fill) {
    Partition p;
    p.leader = id % kBrokers;
    for (std::int64_t r = 0; r < t.replicationFactor; ++r)
      p.replicas.push_back((id + r) % kBrokers);
    p.end = fill == 0 ? 0 : (fill * 37 + id * 11) % 1000 + 100;
    return p;
  }

  void Seed(int n) {
    std::lock_guard lock(mu);
    int width = static_cast<int>(std::to_string(n).size());
    for (int i = 1; i <= n; ++i) AddTopic(fmt::format("demo-topic-{:0{}}", i, width), 3, 3, i);
    AddTopic("__consumer_offsets", 3, 3, 1);
    topics["__consumer_offsets"].internal = true;
    topics[fmt::format("demo-topic-{:0{}}", 1, width)].configs["retention.ms"] = "86400000";
    const std::string first = fmt::format("demo-topic-{:0{}}", 1, width);
    Group active;
    active.members.push_back({"consumer-1-5f1e", "demo-client", "/127.0.0.1", {}});
    for (std::int64_t p = 0; p < 3; ++p) {
      active.members.back().assignments.emplace_back(first, p);
      active.offsets[{first, p}] = topics[first].partitions[p].end / 2;
    }
    groups["demo-group-active"] = std::move(active);
    Group idle;
    for (std::int64_t p = 0; p < 3; ++p) idle.offsets[{first, p}] = topics[first].partitions[p].end;
    groups["demo-group-idle"] = std::move(idle);
  }

  void AddFixtures() {
    std::lock_guard lock(mu);
    for (const auto& [name, partitions] : options.topics) AddTopic(name, partitions, 3, 1);
    for (const auto& [id, topic] : options.groups) {
      Group g;
      const Topic& t = FindTopic(topic);
      for (std::size_t p = 0; p < t.partitions.size(); ++p) {
        g.offsets[{topic, static_cast<std::int64_t>(p)}] = t.partitions[p].end / 2;
      }
      groups[id] = std::move(g);
    }
  }

  void Fail(httplib::Response& res, int status, const std::string& message) {
    ordered_json body = {{"error_code", status}, {"message", message}};
    if (options.incidentIds) body["incident_id"] = fmt::format("incident-{:04}", ++incidents);
    res.status = status;
    res.set_content(body.dump(), "application/json");
  }

  // Names of one page, with the Link header announcing the others.
  void Paged(const httplib::Request& req, httplib::Response& res, std::vector<std::string> names) {
    std::int64_t page = IntParam(req, "page", 1);
    std::int64_t perPage = IntParam(req, "per_page", options.defaultPerPage);
    std::int64_t count = static_cast<std::int64_t>(names.size());
    std::int64_t last = std::max<std::int64_t>(1, (count + perPage - 1) / perPage);
    json items = json::array();
    for (std::int64_t i = (page - 1) * perPage; i < std::min(count, page * perPage); ++i) {
      items.push_back(names[i]);
    }
    std::string base = fmt::format("{}://{}{}?", options.tls ? "https" : "http",
                                   req.get_header_value("Host"), req.path);
    for (const auto& [k, v] : req.params) {
      if (k != "page" && k != "per_page")
        base += standin::FormEscape(k) + "=" + standin::FormEscape(v) + "&";
    }
    auto link = [&](std::int64_t p, const char* rel) {
      return fmt::format("<{}page={}&per_page={}>; rel=\"{}\"", base, p, perPage, rel);
    };
    std::string header = link(1, "first");
    if (page > 1 && page <= last) header += ", " + link(page - 1, "prev");
    if (page < last) header += ", " + link(page + 1, "next");
    header += ", " + link(last, "last");
    res.set_header("Link", header);
    res.set_content(items.dump(), "application/json");
  }

  Topic& FindTopic(const std::string& name) {
    auto it = topics.find(name);
    if (it == topics.end()) throw Reply{404, fmt::format("Topic '{}' does not exist.", name)};
    return it->second;
  }

  Group& FindGroup(const std::string& id) {
    auto it = groups.find(id);
    if (it == groups.end())
      throw Reply{404, fmt::format("Consumer group '{}' does not exist.", id)};
    return it->second;
  }

  ordered_json TopicJSON(const std::string& name, const Topic& t) {
    ordered_json summaries = ordered_json::array();
    for (std::size_t i = 0; i < t.partitions.size(); ++i) {
      const Partition& p = t.partitions[i];
      std::vector<std::int64_t> inSync;
      std::copy_if(p.replicas.begin(), p.replicas.end(), std::back_inserter(inSync),
                   [&](std::int64_t b) { return !offlineBrokers.contains(b); });
      std::int64_t leader = p.leader;
      if (offlineBrokers.contains(leader)) leader = inSync.empty() ? -1 : inSync.front();
      summaries.push_back({{"topic_name", name},
                           {"partition_id", i},
                           {"leader", leader},
                           {"replicas", p.replicas},
                           {"inSyncReplicas", inSync}});
    }
    ordered_json configs = ordered_json::array();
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

  void ListTopics(const httplib::Request& req, httplib::Response& res) {
    auto match = Matcher(req.get_param_value("topic_filter"));
    bool internal = req.get_param_value("include_internal") == "true";
    std::vector<std::string> names;
    for (const auto& [name, t] : topics) {
      if ((internal || !t.internal) && match(name)) names.push_back(name);
    }
    Paged(req, res, std::move(names));
  }

  void CreateTopic(const httplib::Request& req, httplib::Response& res) {
    json body = ParseBody(req);
    std::string name = body.value("name", "");
    if (name.empty()) throw Reply{422, "Topic name is required."};
    static const std::regex legal("[a-zA-Z0-9._-]{1,249}");
    if (!std::regex_match(name, legal))
      throw Reply{422, fmt::format("Topic name '{}' is not valid.", name)};
    if (topics.contains(name)) throw Reply{409, fmt::format("Topic '{}' already exists.", name)};
    std::int64_t partitions = body.value("partition_count", 1);
    std::int64_t replication = body.value("replication_factor", 3);
    if (partitions < 1) throw Reply{422, "Partition count must be at least 1."};
    if (replication < 1 || replication > kBrokers) {
      throw Reply{422, fmt::format("Replication factor must be between 1 and {}.", kBrokers)};
    }
    AddTopic(name, partitions, replication, 0);
    for (const json& c : body.value("configs", json::array())) {
      topics[name].configs[c.value("name", "")] = c.value("value", "");
    }
    res.status = 202;
  }

  void UpdateTopic(const std::string& name, const httplib::Request& req, httplib::Response& res) {
    Topic& t = FindTopic(name);
    json body = ParseBody(req);
    std::int64_t count = body.value("new_total_partition_count", 0);
    if (count != 0) {
      auto current = static_cast<std::int64_t>(t.partitions.size());
      if (count <= current) {
        throw Reply{
            422, fmt::format("Topic '{}' already has {} partitions; the new count must be greater.",
                             name, current)};
      }
      for (std::int64_t p = current; p < count; ++p) t.partitions.push_back(NewPartition(t, p, 0));
      for (const json& a : body.value("replica_assignments", json::array())) {
        std::int64_t id = a.value("id", -1);
        if (id < current || id >= count)
          throw Reply{422, fmt::format("Partition {} is not a new partition.", id)};
        Partition& p = t.partitions[id];
        p.leader = a["brokers"].value("leader", 0);
        p.replicas = {p.leader};
        for (const json& r : a["brokers"].value("replicas", json::array()))
          p.replicas.push_back(r.get<std::int64_t>());
      }
    }
    for (const json& c : body.value("configs", json::array())) {
      std::string key = c.value("name", "");
      if (c.value("reset_to_default", false)) {
        t.configs.erase(key);
      } else {
        t.configs[key] = c.value("value", "");
      }
    }
    res.status = 202;
  }

  void DeleteRecords(const std::string& name, const httplib::Request& req, httplib::Response& res) {
    Topic& t = FindTopic(name);
    json body = ParseBody(req);
    for (const json& r : body.value("records_to_delete", json::array())) {
      std::int64_t id = r.value("partition", -1);
      if (id < 0 || id >= static_cast<std::int64_t>(t.partitions.size())) {
        throw Reply{422, fmt::format("Partition {} does not exist in topic '{}'.", id, name)};
      }
      Partition& p = t.partitions[id];
      p.start = std::clamp<std::int64_t>(r.value("before_offset", 0), p.start, p.end);
    }
    res.status = 202;
  }

  void DeleteTopic(const std::string& name, httplib::Response& res) {
    FindTopic(name);
    topics.erase(name);
    for (auto& [id, g] : groups) {
      std::erase_if(g.offsets, [&](const auto& o) { return o.first.first == name; });
    }
    res.status = 202;
  }

  void ListGroups(const httplib::Request& req, httplib::Response& res) {
    auto match = Matcher(req.get_param_value("group_filter"));
    std::vector<std::string> ids;
    for (const auto& [id, g] : groups) {
      if (match(id)) ids.push_back(id);
    }
    Paged(req, res, std::move(ids));
  }

  void GetGroup(const std::string& id, httplib::Response& res) {
    const Group& g = FindGroup(id);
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
      auto t = topics.find(key.first);
      std::int64_t end = t == topics.end() ? offset : t->second.partitions[key.second].end;
      offsets.push_back({{"topic", key.first},
                         {"partition", key.second},
                         {"current_offset", offset},
                         {"end_offset", end}});
    }
    ordered_json body = {
        {"group_id", id}, {"state", g.State()}, {"members", members}, {"offsets", offsets}};
    res.set_content(body.dump(), "application/json");
  }

  void ResetOffsets(const std::string& id, const httplib::Request& req, httplib::Response& res) {
    Group& g = FindGroup(id);
    json body = ParseBody(req);
    std::string topic = body.value("topic", "");
    std::string mode = body.value("mode", "");
    std::string value = body.value("value", "");
    bool execute = body.value("execute", false);
    if (mode != "earliest" && mode != "latest" && mode != "datetime") {
      throw Reply{400, fmt::format("Mode '{}' is not supported.", mode)};
    }
    std::optional<std::time_t> at;
    if (mode == "datetime" && !(at = ParseTime(value))) {
      throw Reply{400, fmt::format("Value '{}' is not a date-time.", value)};
    }
    if (execute && g.State() != "Empty") {
      throw Reply{
          409,
          fmt::format("Consumer group '{}' has active members; stop them before resetting offsets.",
                      id)};
    }
    std::vector<std::pair<std::string, std::int64_t>> targets;
    if (!topic.empty()) {
      const Topic& t = FindTopic(topic);
      for (std::size_t p = 0; p < t.partitions.size(); ++p) targets.emplace_back(topic, p);
    } else {
      for (const auto& [key, offset] : g.offsets) targets.push_back(key);
    }
    ordered_json results = ordered_json::array();
    std::time_t now = std::time(nullptr);
    for (const auto& key : targets) {
      const Topic& t = FindTopic(key.first);
      const Partition& p = t.partitions[key.second];
      std::int64_t offset = mode == "earliest" ? p.start : p.end;
      if (at) {
        // Records arrived evenly since the topic was made.
        double share = std::clamp(
            double(*at - t.created) / double(std::max<std::time_t>(1, now - t.created)), 0.0, 1.0);
        offset = std::max(p.start, static_cast<std::int64_t>(share * double(p.end)));
      }
      if (execute) g.offsets[key] = offset;
      results.push_back({{"topic", key.first}, {"partition", key.second}, {"offset", offset}});
    }
    res.set_content(results.dump(), "application/json");
  }

  void DeleteGroup(const std::string& id, httplib::Response& res) {
    const Group& g = FindGroup(id);
    if (g.State() != "Empty")
      throw Reply{409, fmt::format("Consumer group '{}' is not empty.", id)};
    groups.erase(id);
    res.status = 202;
  }

  // Every handler runs under the lock and answers an early Reply as the service's error body.
  httplib::Server::Handler Locked(
      std::function<void(const httplib::Request&, httplib::Response&)> f) {
    return [this, f](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mu);
      if (!req.path.starts_with("/__")) Record(req);
      if (req.method != "GET") topicBodies.clear();
      try {
        f(req, res);
      } catch (const Reply& r) {
        Fail(res, r.status, r.message);
      } catch (const std::regex_error&) {
        Fail(res, 400, "The filter is not a valid regular expression.");
      } catch (const json::exception& e) {
        Fail(res, 400, fmt::format("Request body is not valid: {}", e.what()));
      }
    };
  }

  void Record(const httplib::Request& req) { requests.push_back(standin::Record(req)); }

  // Test hooks: recorded requests and injected answers.
  httplib::Server::HandlerResponse PreRoute(const httplib::Request& req, httplib::Response& res) {
    if (req.path.starts_with("/__")) return httplib::Server::HandlerResponse::Unhandled;
    std::optional<Fault> fault;
    {
      std::lock_guard lock(mu);
      auto it = std::find_if(faults.begin(), faults.end(), [&](const Fault& f) {
        return f.path == req.path && (f.method.empty() || f.method == req.method);
      });
      if (it == faults.end()) return httplib::Server::HandlerResponse::Unhandled;
      fault = *it;
      faults.erase(it);
      Record(req);  // before its body is read: a faulted request is kept without body
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
    res.status = fault->status;
    if (!fault->body.empty()) res.set_content(fault->body, fault->contentType.c_str());
    return httplib::Server::HandlerResponse::Handled;
  }

  void Routes(httplib::Server& s) {
    s.set_pre_routing_handler([this](const auto& req, auto& res) { return PreRoute(req, res); });
    s.Get("/status", Locked([](const auto&, auto& res) {
            res.set_content(R"({"status":"OK"})", "application/json");
          }));
    s.Get("/alive", Locked([](const auto&, auto& res) { res.status = 200; }));
    s.Get("/admin/topics", Locked([this](const auto& req, auto& res) { ListTopics(req, res); }));
    s.Post("/admin/topics", Locked([this](const auto& req, auto& res) { CreateTopic(req, res); }));
    s.Delete(R"(/admin/topics/([^/]+)/records)", Locked([this](const auto& req, auto& res) {
               DeleteRecords(req.matches[1], req, res);
             }));
    auto getTopic = Locked([this](const auto& req, auto& res) {
      const std::string name = req.matches[1];
      auto cached = topicBodies.find(name);
      if (cached == topicBodies.end()) {
        cached = topicBodies.emplace(name, TopicJSON(name, FindTopic(name)).dump()).first;
      }
      res.set_content(cached->second, "application/json");
    });
    s.Get(R"(/admin/topics/([^/]+))", getTopic);
    s.Get(R"(/ui/topics/([^/]+))", getTopic);
    s.Patch(R"(/admin/topics/([^/]+))",
            Locked([this](const auto& req, auto& res) { UpdateTopic(req.matches[1], req, res); }));
    s.Delete(R"(/admin/topics/([^/]+))",
             Locked([this](const auto& req, auto& res) { DeleteTopic(req.matches[1], res); }));
    s.Get("/admin/consumergroups",
          Locked([this](const auto& req, auto& res) { ListGroups(req, res); }));
    s.Get(R"(/admin/consumergroups/(.+))",
          Locked([this](const auto& req, auto& res) { GetGroup(req.matches[1], res); }));
    s.Patch(R"(/admin/consumergroups/(.+))",
            Locked([this](const auto& req, auto& res) { ResetOffsets(req.matches[1], req, res); }));
    s.Delete(R"(/admin/consumergroups/(.+))",
             Locked([this](const auto& req, auto& res) { DeleteGroup(req.matches[1], res); }));

    s.Get("/__requests", Locked([this](const auto&, auto& res) {
            json list = json::array();
            for (const RecordedRequest& r : requests) {
              list.push_back({{"method", r.method},
                              {"path", r.path},
                              {"target", r.target},
                              {"query", r.query},
                              {"headers", r.headers},
                              {"body", r.body}});
            }
            res.set_content(list.dump(), "application/json");
          }));
    s.Delete("/__requests", Locked([this](const auto&, auto&) { requests.clear(); }));
    s.Post("/__faults", Locked([this](const auto& req, auto&) {
             json f = ParseBody(req);
             faults.push_back({f.value("method", ""), f.value("path", ""), f.value("status", 500),
                               f.value("content_type", "application/json"), f.value("body", ""),
                               f.value("delay_ms", 0)});
           }));

    auto notFound = Locked([](const auto& req, auto&) -> void {
      throw Reply{404, fmt::format("No resource {} {}.", req.method, req.path)};
    });
    s.Get(".*", notFound);
    s.Post(".*", notFound);
    s.Patch(".*", notFound);
    s.Put(".*", notFound);
    s.Delete(".*", notFound);
  }
};

Server::Server(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

Server::~Server() { Stop(); }

std::optional<std::string> Server::Start() {
  Impl& s = *impl_;
  std::unique_ptr<httplib::Server> http;
  if (s.options.tls) {
    if (s.options.certFile.empty()) {
      http = standin::MakeTLSServer(
          standin::IssueCert(standin::MakeCA("adminapi-ca"), "adminapi", standin::Use::kServer),
          "");
    } else {
      http = std::make_unique<httplib::SSLServer>(s.options.certFile.c_str(),
                                                  s.options.keyFile.c_str());
    }
    if (!http || !http->is_valid()) return std::string("could not set up TLS");
  } else {
    http = std::make_unique<httplib::Server>();
  }
  if (s.options.seed > 0) s.Seed(s.options.seed);
  try {
    s.AddFixtures();
  } catch (const Reply& r) {
    return r.message;
  }
  s.Routes(*http);
  return s.listener.Start(std::move(http), s.options.port);
}

void Server::Stop() { impl_->listener.Stop(); }

void Server::Wait() { impl_->listener.Wait(); }

int Server::Port() const { return impl_->listener.Port(); }

std::string Server::URL() const { return impl_->listener.URL(impl_->options.tls); }

void Server::Inject(Fault fault) {
  std::lock_guard lock(impl_->mu);
  impl_->faults.push_back(std::move(fault));
}

void Server::SetBrokerOnline(int broker, bool online) {
  std::lock_guard lock(impl_->mu);
  impl_->topicBodies.clear();
  if (online) {
    impl_->offlineBrokers.erase(broker);
  } else {
    impl_->offlineBrokers.insert(broker);
  }
}

std::vector<RecordedRequest> Server::Requests() const {
  std::lock_guard lock(impl_->mu);
  return impl_->requests;
}

}  // namespace adminapi
