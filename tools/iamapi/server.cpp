#include "iamapi/server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <random>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace iamapi {

using nlohmann::ordered_json;

namespace {

// An answer that ends a handler early.
struct Reply {
  int status;
  std::string message;
};

const std::pair<const char*, const char*> kRoles[] = {
    {"crn:v1:tarnis:private:iam::::role:Viewer", "Viewer"},
    {"crn:v1:tarnis:private:iam::::role:Editor", "Editor"},
    {"crn:v1:tarnis:private:iam::::role:Operator", "Operator"},
};

std::string Now() {
  return fmt::format(
      "{:%Y-%m-%dT%H:%M:%SZ}",
      fmt::gmtime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())));
}

// The namespace of a release CRN "crn:v1:tarnis:private:orvel:CLUSTER:n/NS:r/RELEASE::".
std::string NamespaceOf(const std::string& crn) {
  // For "crn:v1:tarnis:private:orvel:c1:n/demo:r/web::" the namespace starts after ":n/" and ends
  // at the next colon, giving "demo"; without ":n/" the result is empty.
  std::size_t start = crn.find(":n/");
  if (start == std::string::npos) return "";
  start += 3;
  return crn.substr(start, crn.find(':', start) - start);
}

ordered_json ParseBody(const httplib::Request& req) {
  // Parses without throwing: malformed JSON comes back discarded, which, like any non-object, ends
  // in 400.
  auto body = ordered_json::parse(req.body, nullptr, false);
  if (!body.is_object()) throw Reply{400, "The body is not a JSON object."};
  return body;
}

std::string Text(const ordered_json& object, const char* key) {
  auto it = object.find(key);
  // A missing key or a value that is not a string reads as empty text.
  return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

std::int64_t Number(const httplib::Request& req, const char* name, std::int64_t fallback) {
  if (!req.has_param(name)) return fallback;
  try {
    // stoll reads a leading number, so "3x" gives 3; text with no number, or one out of range,
    // throws and becomes a 400.
    return std::stoll(req.get_param_value(name));
  } catch (const std::exception&) {
    throw Reply{400, fmt::format("The parameter {} is not a number.", name)};
  }
}

}  // namespace

struct Server::Impl {
  struct ServiceID {
    ordered_json record;  // metadata and entity
    std::vector<ordered_json> policies;
  };

  Server& server;
  Options options;

  std::mutex mu;  // guards everything below
  std::vector<ServiceID> serviceIDs;
  std::vector<ordered_json> apiKeys;  // without their secrets, which are not kept
  std::vector<TeamResource> teamResources;
  int made = 0;
  // Seeded from the device, so uuids and key secrets differ between runs.
  std::mt19937_64 random{std::random_device{}()};

  // The services' errors carry no error fields: clients show the status line.
  static void Fail(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    // The body is only {"errorMessage": message}, and the message may be empty.
    res.set_content(ordered_json{{"errorMessage", message}}.dump(), "application/json");
  }

  // Every handler runs under the lock, after recording.
  httplib::Server::Handler Locked(httplib::Server::Handler f) {
    // Recording comes first, so requests refused for their token are still recorded; the lock then
    // covers both the token check and the handler, so only one handler touches the state at a
    // time.
    return server.Recorded([this, f](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mu);
      try {
        // The token is checked only when one was configured.
        if (!options.accessToken.empty() &&
            req.get_header_value("Authorization") != "Bearer " + options.accessToken) {
          throw Reply{401, "The access token is missing or not valid."};
        }
        f(req, res);
      } catch (const Reply& r) {
        Fail(res, r.status, r.message);
      }
    });
  }

  static void Send(httplib::Response& res, const ordered_json& body, int status = 200) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
  }

  ServiceID& Find(const std::string& uuid) {
    for (ServiceID& id : serviceIDs) {
      // A linear search by metadata uuid; no match ends the request with 404.
      if (id.record["metadata"]["uuid"] == uuid) return id;
    }
    throw Reply{404, fmt::format("No service ID {}.", uuid)};
  }

  ordered_json MakeServiceID(const std::string& name, const std::string& description,
                             const std::string& boundTo) {
    // The uuid is the low 32 bits of a random value as 8 hex digits plus the counter padded to
    // four, as in "ServiceId-1a2b3c4d-0001"; iam_id and crn are built from it.
    std::string uuid = fmt::format("ServiceId-{:08x}-{:04}", random() & 0xffffffff, ++made);
    std::string now = Now();
    ordered_json record = {
        {"metadata",
         {{"iam_id", "iam-" + uuid},
          {"uuid", uuid},
          {"crn", "crn:v1:tarnis:private:iam-identity::::serviceid:" + uuid},
          {"createdAt", now},
          {"modifiedAt", now}}},
        {"entity", {{"boundTo", boundTo}, {"name", name}, {"description", description}}}};
    // Stored with no policies; callers hold mu, except the constructor, which runs before serving.
    serviceIDs.push_back({record, {}});
    return record;
  }

  // One page of the records bound to the query's "boundTo", as the token service pages.
  static void Page(const httplib::Request& req, httplib::Response& res,
                   const std::vector<ordered_json>& records) {
    // Missing parameters default to page 1 of size 20; values below 1 are refused.
    std::int64_t page = Number(req, "currentpage", 1), size = Number(req, "pagesize", 20);
    if (page < 1 || size < 1) throw Reply{400, "Pages and their sizes start at 1."};
    std::string boundTo = req.get_param_value("boundTo");
    ordered_json items = ordered_json::array();
    std::int64_t index = 0;
    for (const ordered_json& record : records) {
      if (record["entity"]["boundTo"] != boundTo) continue;
      // Only records bound to boundTo count, and the one at index i lands on page i / size + 1:
      // with size 2, page 2 holds matching records 2 and 3, counting from 0. A page past the end
      // has no items.
      if (index / size == page - 1) items.push_back(record);
      ++index;
    }
    Send(res, {{"currentPage", page}, {"pageSize", size}, {"items", items}});
  }

  void ListServiceIDs(const httplib::Request& req, httplib::Response& res) {
    std::vector<ordered_json> records;
    // Page takes plain records, so they are copied out of their ServiceID entries.
    for (const ServiceID& id : serviceIDs) records.push_back(id.record);
    Page(req, res, records);
  }

  void CreateServiceID(const httplib::Request& req, httplib::Response& res) {
    ordered_json body = ParseBody(req);
    if (Text(body, "name").empty()) throw Reply{400, "A service ID needs a name."};
    Send(res, MakeServiceID(Text(body, "name"), Text(body, "description"), Text(body, "boundTo")),
         201);
  }

  // The service ID of a policy path: its scope is the namespace of the release it is bound
  // to, as "n%2f" and the namespace once the path is decoded.
  ServiceID& PolicyOwner(const httplib::Request& req) {
    // matches[2] is the iam_id, "iam-" followed by the uuid that Find looks up.
    std::string iamID = req.matches[2];
    if (!iamID.starts_with("iam-")) throw Reply{404, "No service ID " + iamID + "."};
    ServiceID& id = Find(iamID.substr(4));
    std::string ns = NamespaceOf(id.record["entity"]["boundTo"]);
    // For a service ID bound to a release in namespace "demo" the scope must read "n%2fdemo"; any
    // other scope is 404.
    if (req.matches[1] != "n%2f" + ns) {
      throw Reply{404, fmt::format("No scope {} for this service ID.", req.matches[1].str())};
    }
    return id;
  }

  void ListPolicies(const httplib::Request& req, httplib::Response& res) {
    Send(res, {{"policies", PolicyOwner(req).policies}});
  }

  void CreatePolicy(const httplib::Request& req, httplib::Response& res) {
    ServiceID& id = PolicyOwner(req);
    ordered_json body = ParseBody(req);
    ordered_json roles = ordered_json::array();
    for (const auto& role : body.value("roles", ordered_json::array())) {
      // Each role id must be one of kRoles; the answer carries that role's display name with it.
      auto known = std::find_if(std::begin(kRoles), std::end(kRoles),
                                [&](const auto& r) { return Text(role, "id") == r.first; });
      // The service refuses a role it does not grant with a bare 400.
      if (known == std::end(kRoles)) throw Reply{400, ""};
      roles.push_back({{"id", known->first}, {"displayName", known->second}});
    }
    ordered_json resources = body.value("resources", ordered_json::array());
    // Roles are checked first, so an unknown role is answered before a missing resource.
    if (roles.empty() || resources.empty())
      throw Reply{400, "A policy needs a role and a resource."};
    for (const auto& resource : resources) {
      // Resources are kept as sent, but each must name the service "orvel".
      if (Text(resource, "serviceName") != "orvel") throw Reply{400, "Unknown service."};
    }
    ordered_json policy = {
        {"id", fmt::format("policy-{:04}", ++made)}, {"roles", roles}, {"resources", resources}};
    id.policies.push_back(policy);
    Send(res, policy, 201);
  }

  void ListAPIKeys(const httplib::Request& req, httplib::Response& res) { Page(req, res, apiKeys); }

  void CreateAPIKey(const httplib::Request& req, httplib::Response& res) {
    ordered_json body = ParseBody(req);
    std::string boundTo = Text(body, "boundTo");
    bool known = std::any_of(serviceIDs.begin(), serviceIDs.end(), [&](const ServiceID& id) {
      // boundTo must be a service ID's crn, not its uuid.
      return id.record["metadata"]["crn"] == boundTo;
    });
    if (!known) throw Reply{404, "No service ID " + boundTo + "."};
    std::string now = Now();
    ordered_json key = {
        {"metadata",
         {{"uuid", fmt::format("ApiKey-{:08x}-{:04}", random() & 0xffffffff, ++made)},
          {"createdAt", now},
          {"modifiedAt", now}}},
        {"entity",
         {{"boundTo", boundTo},
          {"name", Text(body, "name")},
          {"description", Text(body, "description")},
          {"format", "APIKey"}}}};
    // Stored before the secret is added, so the secret appears only in this answer and never in a
    // listing.
    apiKeys.push_back(key);
    // The secret is 32 hex digits from two 64-bit random values.
    key["entity"]["apiKey"] = fmt::format("{:016x}{:016x}", random(), random());
    Send(res, key, 201);
  }

  void ListTeams(httplib::Response& res) {
    ordered_json teams = ordered_json::array();
    for (std::size_t i = 0; i < options.teams.size(); ++i) {
      // Team ids come from position: the first configured name is team-1.
      teams.push_back({{"teamId", fmt::format("team-{}", i + 1)}, {"name", options.teams[i]}});
    }
    Send(res, teams);
  }

  void AddTeamResource(const httplib::Request& req, httplib::Response& res) {
    std::string teamId = req.matches[1];
    bool known = false;
    for (std::size_t i = 0; i < options.teams.size(); ++i) {
      known = known || teamId == fmt::format("team-{}", i + 1);
    }
    if (!known) throw Reply{404, "No team " + teamId + "."};
    ordered_json resource = ParseBody(req);
    // The body is stored re-serialized from the parsed object, compact, with its key order kept by
    // ordered_json.
    teamResources.push_back({teamId, resource.dump()});
    Send(res, resource, 201);
  }

  void Routes(httplib::Server& s) {
    s.Get("/iam-token/serviceids",
          Locked([this](const auto& req, auto& res) { ListServiceIDs(req, res); }));
    s.Post("/iam-token/serviceids",
           Locked([this](const auto& req, auto& res) { CreateServiceID(req, res); }));
    s.Get("/iam-token/serviceids/([^/]+)",
          Locked([this](const auto& req, auto& res) { Send(res, Find(req.matches[1]).record); }));
    const char* policies = "/iam-pap/acms/v1/scopes/([^/]+)/service_ids/([^/]+)/policies";
    s.Get(policies, Locked([this](const auto& req, auto& res) { ListPolicies(req, res); }));
    s.Post(policies, Locked([this](const auto& req, auto& res) { CreatePolicy(req, res); }));
    s.Get("/iam-token/apikeys",
          Locked([this](const auto& req, auto& res) { ListAPIKeys(req, res); }));
    s.Post("/iam-token/apikeys",
           Locked([this](const auto& req, auto& res) { CreateAPIKey(req, res); }));
    s.Get("/idmgmt/identity/api/v1/teams",
          Locked([this](const auto&, auto& res) { ListTeams(res); }));
    s.Post("/idmgmt/identity/api/v1/teams/([^/]+)/resources",
           Locked([this](const auto& req, auto& res) { AddTeamResource(req, res); }));
    // Goes through Locked as well, so unknown paths are recorded and, with a token set, answered
    // 401 before 404.
    auto notFound = Locked([](const auto& req, auto&) -> void {
      throw Reply{404, fmt::format("No resource {} {}.", req.method, req.path)};
    });
    // httplib tries routes in the order they were added, so these catch-alls come last.
    s.Get(".*", notFound);
    s.Post(".*", notFound);
  }
};

Server::Server(Options options)
    : StandIn("iamapi"), impl_(std::make_unique<Impl>(*this, std::move(options))) {
  // Service IDs named service-id-01 upward, bound to options.boundTo, made before serving; they
  // take the first values of made.
  for (int i = 1; i <= impl_->options.serviceIDs; ++i) {
    impl_->MakeServiceID(fmt::format("service-id-{:02}", i), "", impl_->options.boundTo);
  }
}

// Stopping here, before impl_ is destroyed, keeps a running handler from reaching a freed Impl.
Server::~Server() { Stop(); }

std::optional<std::string> Server::Start() {
  // No TLS options are given, so the service speaks plain HTTP.
  return Serve(impl_->options.port, std::nullopt, [this](httplib::Server& s) { impl_->Routes(s); });
}

std::vector<TeamResource> Server::TeamResources() const {
  // A copy taken under the lock, since handlers may add to the list while serving.
  std::lock_guard lock(impl_->mu);
  return impl_->teamResources;
}

}  // namespace iamapi
