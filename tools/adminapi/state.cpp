/*
 * Shared helpers of State: building topics and partitions with made-up offsets, finding topics and
 * groups or throwing a 404 Reply, and paging name lists with a Link header. It also provides the
 * filter Matcher and ParseBody used by the handlers. Errors travel as thrown Reply values, which
 * the server's handler wrapper turns into error bodies.
 */
#include "adminapi/state.h"

#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <regex>

#include <fmt/format.h>

#include "common/http.h"

namespace adminapi {
namespace {

using nlohmann::json;

// Reads a positive integer query parameter. When it is absent the result is fallback; an empty,
// partly numeric or non-positive value (such as '0' or '2x') throws a 400 Reply.
std::int64_t IntParam(const httplib::Request& req, const char* name, std::int64_t fallback) {
  if (!req.has_param(name)) return fallback;
  std::string v = req.get_param_value(name);
  char* end = nullptr;
  long long n = std::strtoll(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0' || n < 1)
    throw Reply{400, fmt::format("Invalid {} '{}'.", name, v)};
  return n;
}

}  // namespace

std::function<bool(const std::string&)> Matcher(const std::string& filter) {
  // An empty filter, which includes a missing topic_filter parameter, matches every name.
  if (filter.empty()) return [](const std::string&) { return true; };
  // '/ab/' becomes the expression ab, searched anywhere in the name; a lone '/' has size 1 and is
  // handled as a wildcard instead.
  if (filter.size() >= 2 && filter.front() == '/' && filter.back() == '/') {
    std::regex re(filter.substr(1, filter.size() - 2));  // throws on a bad expression
    return [re](const std::string& name) { return std::regex_search(name, re); };
  }
  std::string pattern;
  // Each '*' becomes '.*' and regex metacharacters are escaped, so 'a.b*' becomes a\.b.* and
  // regex_match requires the whole name to fit.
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

json ParseBody(const httplib::Request& req) {
  // Parses without exceptions: invalid JSON comes back discarded. Both that and a non-object body
  // such as an array get a 400.
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object())
    throw Reply{400, "Request body is not a JSON object."};
  return body;
}

void State::AddTopic(const std::string& name, std::int64_t partitions, std::int64_t replication,
                     std::int64_t fill) {
  Topic t;
  t.replicationFactor = replication;
  t.created = std::time(nullptr) - kTopicAge;
  for (std::int64_t p = 0; p < partitions; ++p) t.partitions.push_back(NewPartition(t, p, fill));
  topics[name] = std::move(t);
}

Partition State::NewPartition(const Topic& t, std::int64_t id, std::int64_t fill) {
  Partition p;
  // Leaders and replicas rotate over the brokers: partition 4 with replication 3 is led by broker
  // 1, with replicas 1, 2 and 0, so the leader is also the first replica.
  p.leader = id % kBrokers;
  for (std::int64_t r = 0; r < t.replicationFactor; ++r) p.replicas.push_back((id + r) % kBrokers);
  // Fill 0 gives an empty partition; any other fill gives an end between 100 and 1099. For
  // example, fill 2 and partition 1 give (74 + 11) % 1000 + 100 = 185.
  p.end = fill == 0 ? 0 : (fill * 37 + id * 11) % 1000 + 100;
  return p;
}

Topic& State::FindTopic(const std::string& name) {
  auto it = topics.find(name);
  if (it == topics.end()) throw Reply{404, fmt::format("Topic '{}' does not exist.", name)};
  return it->second;
}

Group& State::FindGroup(const std::string& id) {
  auto it = groups.find(id);
  if (it == groups.end()) throw Reply{404, fmt::format("Consumer group '{}' does not exist.", id)};
  return it->second;
}

void State::Paged(const httplib::Request& req, httplib::Response& res,
                  std::vector<std::string> names) const {
  std::int64_t page = IntParam(req, "page", 1);
  std::int64_t perPage = IntParam(req, "per_page", options.defaultPerPage);
  std::int64_t count = static_cast<std::int64_t>(names.size());
  // There is at least one page even with no names; 45 names at 20 per page give pages 1 to 3.
  std::int64_t last = std::max<std::int64_t>(1, (count + perPage - 1) / perPage);
  json items = json::array();
  // A page past the last gives an empty array rather than an error: page 4 of 45 names would start
  // at index 60, past the end.
  for (std::int64_t i = (page - 1) * perPage; i < std::min(count, page * perPage); ++i) {
    items.push_back(names[i]);
  }
  std::string base = fmt::format("{}://{}{}?", options.tls ? "https" : "http",
                                 req.get_header_value("Host"), req.path);
  // Other query parameters, such as topic_filter, are carried into every link; page and per_page
  // are set anew in each link.
  for (const auto& [k, v] : req.params) {
    if (k != "page" && k != "per_page")
      base += standin::FormEscape(k) + "=" + standin::FormEscape(v) + "&";
  }
  auto link = [&](std::int64_t p, const char* rel) {
    return fmt::format("<{}page={}&per_page={}>; rel=\"{}\"", base, p, perPage, rel);
  };
  std::string header = link(1, "first");
  // prev is sent only for a page within range and next for any page before the last, while first
  // and last are always sent.
  if (page > 1 && page <= last) header += ", " + link(page - 1, "prev");
  if (page < last) header += ", " + link(page + 1, "next");
  header += ", " + link(last, "last");
  res.set_header("Link", header);
  res.set_content(items.dump(), "application/json");
}

}  // namespace adminapi
