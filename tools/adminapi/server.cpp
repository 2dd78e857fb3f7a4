#include "adminapi/server.h"

#include <httplib.h>

#include <regex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "adminapi/state.h"

namespace adminapi {

using nlohmann::json;
using nlohmann::ordered_json;

// Impl implements Routes so that the route files register their handlers through Locked; `http` is
// set only during AddRoutes, and the Get to Delete overrides depend on it.
struct Server::Impl final : Routes {
  explicit Impl(Server& server) : server(server) {}

  Server& server;
  httplib::Server* http = nullptr;  // while routes are added

  std::mutex mu;  // guards everything below
  State state;
  // Counts error bodies over the server's life, and Fail numbers each incident from it, so the
  // first one is incident-0001.
  int incidents = 0;

  void Seed(int n) {
    std::lock_guard lock(mu);
    // The digit count of n zero-pads the names so they sort in order: with n = 12, the topics run
    // from demo-topic-01 to demo-topic-12.
    int width = static_cast<int>(std::to_string(n).size());
    for (int i = 1; i <= n; ++i) {
      state.AddTopic(fmt::format("demo-topic-{:0{}}", i, width), 3, 3, i);
    }
    // Marked internal, so listings show it only with include_internal=true.
    state.AddTopic("__consumer_offsets", 3, 3, 1);
    state.topics["__consumer_offsets"].internal = true;
    const std::string first = fmt::format("demo-topic-{:0{}}", 1, width);
    // Both demo groups use the first topic, which has fill 1. Its partition 0 ends at (37 + 0) %
    // 1000 + 100 = 137, so the active group commits 68 there and the idle group commits 137, the
    // end.
    Topic& firstTopic = state.topics[first];
    firstTopic.configs["retention.ms"] = "86400000";
    Group active;
    active.members.push_back({"consumer-1-5f1e", "demo-client", "/127.0.0.1", {}});
    for (std::int64_t p = 0; p < 3; ++p) {
      active.members.back().assignments.emplace_back(first, p);
      active.offsets[{first, p}] = firstTopic.partitions[p].end / 2;
    }
    // Having a member makes this group's State() Stable; the idle group has none and reports
    // Empty.
    state.groups["demo-group-active"] = std::move(active);
    Group idle;
    for (std::int64_t p = 0; p < 3; ++p) idle.offsets[{first, p}] = firstTopic.partitions[p].end;
    state.groups["demo-group-idle"] = std::move(idle);
  }

  void AddFixtures() {
    std::lock_guard lock(mu);
    // AddTopic replaces a topic of the same name, so a fixture named like a seeded topic starts
    // over with fill 1.
    for (const auto& [name, partitions] : state.options.topics) {
      state.AddTopic(name, partitions, 3, 1);
    }
    for (const Options::GroupFixture& fixture : state.options.groups) {
      Group g;
      // FindTopic throws a 404 Reply for an unknown fixture topic, and Start returns its message
      // as the start error.
      const Topic& t = state.FindTopic(fixture.topic);
      for (int m = 0; m < fixture.members; ++m) {
        g.members.push_back({fmt::format("consumer-{}-5f1e", m),
                             fmt::format("bench-client-{}", m),
                             fmt::format("/10.0.{}.{}", m / 256, m % 256),
                             {}});
      }
      for (std::size_t p = 0; p < t.partitions.size(); ++p) {
        const auto partition = static_cast<std::int64_t>(p);
        g.offsets[{fixture.topic, partition}] = t.partitions[p].end / 2;
        // Partitions are dealt round-robin: with 4 partitions and 3 members, member 0 gets
        // partitions 0 and 3. A group with no members keeps its offsets but has no assignments.
        if (fixture.members > 0) {
          g.members[p % fixture.members].assignments.emplace_back(fixture.topic, partition);
        }
      }
      state.groups[fixture.id] = std::move(g);
    }
  }

  // Runs with mu held, since it increments incidents; the HTTP status is also sent as the body's
  // error_code.
  void Fail(httplib::Response& res, int status, const std::string& message) {
    ordered_json body = {{"error_code", status}, {"message", message}};
    if (state.options.incidentIds) body["incident_id"] = fmt::format("incident-{:04}", ++incidents);
    res.status = status;
    res.set_content(body.dump(), "application/json");
  }

  // Every handler runs under the lock, after recording, and answers an early Reply as the
  // service's error body.
  httplib::Server::Handler Locked(Handler f) {
    // Recorded keeps the request before mu is taken, so a request whose handler throws has still
    // been recorded.
    return server.Recorded([this, f](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mu);
      // Any non-GET request may change topics, so cached topic bodies are dropped before it runs,
      // whether or not it then succeeds.
      if (req.method != "GET") state.topicBodies.clear();
      try {
        f(state, req, res);
      } catch (const Reply& r) {
        Fail(res, r.status, r.message);
      } catch (const std::regex_error&) {
        Fail(res, 400, "The filter is not a valid regular expression.");
      } catch (const json::exception& e) {
        Fail(res, 400, fmt::format("Request body is not valid: {}", e.what()));
      }
    });
  }

  // Each override wraps the handler with Locked and adds it to the httplib server that AddRoutes
  // has set.
  void Get(const std::string& pattern, Handler h) override { http->Get(pattern, Locked(h)); }
  void Post(const std::string& pattern, Handler h) override { http->Post(pattern, Locked(h)); }
  void Patch(const std::string& pattern, Handler h) override { http->Patch(pattern, Locked(h)); }
  void Put(const std::string& pattern, Handler h) override { http->Put(pattern, Locked(h)); }
  void Delete(const std::string& pattern, Handler h) override { http->Delete(pattern, Locked(h)); }

  void AddRoutes(httplib::Server& s) {
    http = &s;
    Get("/status", [](State&, const auto&, auto& res) {
      res.set_content(R"({"status":"OK"})", "application/json");
    });
    Get("/alive", [](State&, const auto&, auto& res) { res.status = 200; });
    AddTopicRoutes(*this);
    AddGroupRoutes(*this);
    AddGeoRoutes(*this);
    AddClusterRoutes(*this);
    AddSchemaRoutes(*this);
    AddCertificateRoutes(*this);
    AddConnectorRoutes(*this);

    // Registered last: httplib tries patterns in the order they were added, so ".*" catches only
    // paths no earlier route matched and answers with the service's 404 error body.
    Handler notFound = [](State&, const httplib::Request& req, httplib::Response&) {
      throw Reply{404, fmt::format("No resource {} {}.", req.method, req.path)};
    };
    Get(".*", notFound);
    Post(".*", notFound);
    Patch(".*", notFound);
    Put(".*", notFound);
    Delete(".*", notFound);
    // Routes calls are only meant during AddRoutes.
    http = nullptr;
  }
};

// Options are stored inside the state, where Fail, Paged and the route handlers read them.
Server::Server(Options options) : StandIn("adminapi"), impl_(std::make_unique<Impl>(*this)) {
  impl_->state.options = std::move(options);
}

// Stops the server while impl_ still exists, because handler threads use Impl; the base
// destructor's own Stop runs only after impl_ is destroyed.
Server::~Server() { Stop(); }

std::optional<std::string> Server::Start() {
  Impl& s = *impl_;
  const Options& options = s.state.options;
  // Seeding comes before the fixtures, so a fixture topic with a seeded name replaces the seeded
  // topic.
  if (options.seed > 0) s.Seed(options.seed);
  try {
    s.AddFixtures();
  } catch (const Reply& r) {
    return r.message;
  }
  std::optional<standin::TLS> tls;
  // Empty file names leave Serve to make a self-signed pair.
  if (options.tls) tls = standin::TLS{.certFile = options.certFile, .keyFile = options.keyFile};
  // Serve adds the routes to its own server before binding, and returns its error text if TLS
  // setup or binding fails.
  return Serve(options.port, tls, [&s](httplib::Server& http) { s.AddRoutes(http); });
}

void Server::SetBrokerOnline(int broker, bool online) {
  std::lock_guard lock(impl_->mu);
  // Leaders and in-sync lists in cached topic bodies depend on the offline brokers, so the cache
  // is dropped.
  impl_->state.topicBodies.clear();
  if (online) {
    impl_->state.offlineBrokers.erase(broker);
  } else {
    impl_->state.offlineBrokers.insert(broker);
  }
}

}  // namespace adminapi
