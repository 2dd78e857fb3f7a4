// A local stand-in of an Orvel admin API: topics and consumer groups kept in memory, spoken
// to over plain HTTP or HTTPS with the requests, bodies, error bodies and Link paging of the
// real service. Tests run it in-process; the adminapi executable runs it alone. Its state is
// in state.h, each resource group's routes in a file of its own (topics.cpp, groups.cpp).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/standin.h"

namespace adminapi {

struct Options {
  int port = 0;  // 0: any free port
  bool tls = false;
  std::string certFile{}, keyFile{};  // for TLS; a self-signed pair is made when both are empty
  int seed = 0;                       // demo topics (and two demo groups) to start with
  bool incidentIds = false;  // error bodies carry an "incident_id", as the public service's do
  int defaultPerPage = 20;
  bool certificates = true;  // false: a service without certificate download (404)
  // Benchmark fixtures: topics with a given partition count, and groups with an offset
  // committed on every partition of a topic and members sharing its partitions.
  struct GroupFixture {
    std::string id{}, topic{};
    int members = 0;
  };
  std::vector<std::pair<std::string, int>> topics{};
  std::vector<GroupFixture> groups{};
};

class Server : public standin::StandIn {
 public:
  explicit Server(Options options);
  ~Server();

  // Fills the state, binds 127.0.0.1 and serves on a background thread; the error text on
  // failure.
  std::optional<std::string> Start();

  // A broker that is down drops out of every in-sync replica list, and the partitions it
  // led are led by their first in-sync replica (-1 when none is left).
  void SetBrokerOnline(int broker, bool online);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace adminapi
