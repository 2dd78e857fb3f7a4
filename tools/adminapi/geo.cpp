// Geo-replication resources of the admin API stand-in: destination clusters, the
// geo-replicators that copy topics to them, and API keys this cluster issues so that another
// origin can add it as a destination.
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <random>

#include <fmt/format.h>

#include "adminapi/state.h"

namespace adminapi {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

std::string RandomText(std::size_t length) {
  // Lower-case letters and digits only, 36 choices per character.
  static const std::string_view kChars = "abcdefghijklmnopqrstuvwxyz0123456789";
  // A single generator is seeded once and shared by every call, so successive labels and keys
  // differ.
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out += kChars[pick(random)];
  return out;
}

std::string Lower(std::string s) {
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

GeoCluster& FindDestination(State& s, const std::string& id) {
  auto it = s.geoClusters.find(id);
  // An unknown destination ID becomes a 404, which every caller relies on before touching the
  // destination.
  if (it == s.geoClusters.end())
    throw Reply{404, fmt::format("Destination cluster '{}' does not exist.", id)};
  return it->second;
}

// The destination ID is used only in the error message, and the lookup itself is by replicator
// name.
GeoReplicator& FindReplicator(GeoCluster& destination, const std::string& id,
                              const std::string& name) {
  auto it = destination.replicators.find(name);
  if (it == destination.replicators.end()) {
    throw Reply{404, fmt::format("Geo-replicator '{}' of destination cluster '{}' does not exist.",
                                 name, id)};
  }
  return it->second;
}

ordered_json ReplicatorJSON(const std::string& name, const GeoReplicator& r) {
  std::string servers;
  // Lists kBrokers origin brokers separated by commas, without a leading comma. With three brokers
  // this gives "broker-0:9093,broker-1:9093,broker-2:9093".
  for (int b = 0; b < kBrokers; ++b) servers += fmt::format("{}broker-{}:9093", b ? "," : "", b);
  return {{"name", name},
          {"status", r.status},
          {"origin_bootstrap_servers", servers},
          {"origin_topic_name", r.originTopic},
          {"destination_topic_name", r.destinationTopic}};
}

void ListDestinations(State& s, const httplib::Request&, httplib::Response& res) {
  json ids = json::array();
  // The body is a bare array of destination IDs, not their details.
  for (const auto& [id, d] : s.geoClusters) ids.push_back(id);
  res.set_content(ids.dump(), "application/json");
}

void GetDestination(State& s, const std::string& id, httplib::Response& res) {
  const GeoCluster& d = FindDestination(s, id);
  ordered_json replicators = ordered_json::array();
  for (const auto& [name, r] : d.replicators) replicators.push_back(ReplicatorJSON(name, r));
  ordered_json body = {{"name", d.name},
                       {"id", id},
                       {"api_address", d.apiAddress},
                       {"skip_ssl_validation", d.skipSslValidation},
                       {"georeplicators", replicators}};
  res.set_content(body.dump(), "application/json");
}

// The key is taken on trust: the stand-in has no destination to check it against.
void AddDestination(State& s, const httplib::Request& req, httplib::Response& res) {
  json body = ParseBody(req);
  GeoCluster d;
  d.name = body.value("name", "");
  d.apiAddress = body.value("api_address", "");
  d.skipSslValidation = body.value("skip_ssl_validation", false);
  if (d.apiAddress.empty()) throw Reply{422, "The destination's API address is required."};
  // The key must be present and non-empty, but it is not stored on the destination.
  if (body.value("api_key", "").empty()) throw Reply{422, "The destination's API key is required."};
  // Two destinations may not share an API address. The comparison is exact text, so addresses
  // differing only by a trailing slash both get in.
  for (const auto& [id, other] : s.geoClusters) {
    if (other.apiAddress == d.apiAddress) {
      throw Reply{409, fmt::format("Destination cluster '{}' already has the API address {}.", id,
                                   d.apiAddress)};
    }
  }
  // The counter is incremented before use, so the first ID is destination-1. Removal never lowers
  // it, so IDs are not reused.
  std::string id = fmt::format("destination-{}", ++s.geoClustersAdded);
  s.geoClusters[id] = d;
  ordered_json out = {{"name", d.name},
                      {"id", id},
                      {"api_address", d.apiAddress},
                      {"skip_ssl_validation", d.skipSslValidation}};
  res.status = 201;
  res.set_content(out.dump(), "application/json");
}

void RemoveDestination(State& s, const std::string& id, httplib::Response& res) {
  // Called only for its 404 on an unknown ID, so the erase always removes an entry.
  FindDestination(s, id);
  s.geoClusters.erase(id);
  res.status = 202;
}

// A key another origin uses to reach this cluster; without a label the server picks one.
void IssueAPIKey(State& s, const httplib::Request& req, httplib::Response& res) {
  std::string label = ParseBody(req).value("name", "");
  if (label.empty()) {
    // Generated labels are redrawn until unused, so only a label the client chose can hit the 409
    // below.
    do label = RandomText(5);
    while (s.apiKeys.contains(label));
  }
  if (s.apiKeys.contains(label))
    throw Reply{409, fmt::format("An API key labelled '{}' already exists.", label)};
  std::string key = RandomText(44);
  // A second request with the same label is refused, so the key stored here is never overwritten.
  s.apiKeys[label] = key;
  // The address reflects how this request reached the server: the scheme follows the TLS option
  // and the host comes from the request's Host header.
  std::string address =
      fmt::format("{}://{}", s.options.tls ? "https" : "http", req.get_header_value("Host"));
  ordered_json out = {{"name", label}, {"api_address", address}, {"api_key", key}};
  res.status = 201;
  res.set_content(out.dump(), "application/json");
}

// One geo-replicator per topic, named after it; nothing is created unless all can be.
void CreateReplicators(State& s, const std::string& id, const httplib::Request& req,
                       httplib::Response& res) {
  GeoCluster& d = FindDestination(s, id);
  json body = ParseBody(req);
  json topics = body.value("topics", json::array());
  std::string prefix = body.value("georeplicated_topic_prefix", "");
  // The offset is lower-cased, so "LATEST" is accepted. It is validated but not stored on the
  // replicators.
  std::string from = Lower(body.value("initial_consumer_offset", "earliest"));
  if (from != "earliest" && from != "latest")
    throw Reply{422, fmt::format("Initial consumer offset '{}' is not supported.", from)};
  if (topics.empty()) throw Reply{422, "At least one topic is required."};
  std::vector<std::string> names;
  // Every topic is validated before anything is created, so a bad or duplicate entry anywhere
  // leaves the destination unchanged.
  for (const json& t : topics) {
    std::string name = t.value("name", "");
    if (name.empty()) throw Reply{422, "Topic name is required."};
    // FindTopic is called for its lookup of an existing topic, and its result is unused.
    s.FindTopic(name);
    // A topic is refused if it already has a replicator here or appears earlier in the same
    // request.
    if (d.replicators.contains(name) || std::count(names.begin(), names.end(), name) > 0) {
      throw Reply{409,
                  fmt::format("Topic '{}' is already geo-replicated to destination cluster '{}'.",
                              name, id)};
    }
    names.push_back(name);
  }
  ordered_json created = ordered_json::array();
  for (const std::string& name : names) {
    // Each replicator starts RUNNING with its origin topic, and its destination topic is the
    // prefix plus the name. For example, prefix "dr-" and topic "orders" give "dr-orders".
    GeoReplicator& r = d.replicators[name] = {"RUNNING", name, prefix + name};
    created.push_back(ReplicatorJSON(name, r));
  }
  res.status = 201;
  res.set_content(created.dump(), "application/json");
}

// A restart leaves the geo-replicator running, whatever its state was.
void SetReplicatorStatus(State& s, const std::string& id, const std::string& name,
                         const httplib::Request& req, httplib::Response& res) {
  GeoReplicator& r = FindReplicator(FindDestination(s, id), id, name);
  std::string status = ParseBody(req).value("status", "");
  if (status != "PAUSED" && status != "RUNNING" && status != "RESTART")
    throw Reply{422, fmt::format("Status '{}' is not supported.", status)};
  // RESTART is accepted as a request but stored as RUNNING, so only PAUSED and RUNNING are ever
  // kept.
  r.status = status == "PAUSED" ? "PAUSED" : "RUNNING";
  res.status = 202;
}

void DeleteReplicator(State& s, const std::string& id, const std::string& name,
                      httplib::Response& res) {
  GeoCluster& d = FindDestination(s, id);
  // Called only for its 404, so the erase always removes a replicator.
  FindReplicator(d, id, name);
  d.replicators.erase(name);
  res.status = 202;
}

}  // namespace

void AddGeoRoutes(Routes& routes) {
  const std::string clusters = "/georeplication/destinationclusters";
  // Each ([^/]+) captures one path segment: matches[1] is the destination ID and matches[2] the
  // replicator name.
  const std::string cluster = clusters + "/([^/]+)";
  const std::string replicators = cluster + "/georeplicators";
  const std::string replicator = replicators + "/([^/]+)";
  routes.Post("/georeplication/apikey", IssueAPIKey);
  routes.Get(clusters, ListDestinations);
  routes.Post(clusters, AddDestination);
  routes.Get(cluster,
             [](State& s, const auto& req, auto& res) { GetDestination(s, req.matches[1], res); });
  routes.Delete(cluster, [](State& s, const auto& req, auto& res) {
    RemoveDestination(s, req.matches[1], res);
  });
  routes.Post(replicators, [](State& s, const auto& req, auto& res) {
    CreateReplicators(s, req.matches[1], req, res);
  });
  routes.Put(replicator + "/status", [](State& s, const auto& req, auto& res) {
    SetReplicatorStatus(s, req.matches[1], req.matches[2], req, res);
  });
  routes.Delete(replicator, [](State& s, const auto& req, auto& res) {
    DeleteReplicator(s, req.matches[1], req.matches[2], res);
  });
}

}  // namespace adminapi
