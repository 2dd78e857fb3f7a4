// A local stand-in of the private platform's access management services on one address: the
// token service's service IDs and API keys, the policy service's service policies and the
// identity management service's teams. It speaks their camelCase records and answers errors
// with a status line and a body without error fields. State lives as long as the server: a
// service ID created here is listed and shown with its policies and keys. Tests run it
// in-process; the iamapi executable runs it alone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/standin.h"

namespace iamapi {

struct Options {
  int port = 0;  // 0: any free port
  // When set, every request wants "Authorization: Bearer <token>"; without it anyone may ask.
  std::string accessToken{};
  std::vector<std::string> teams{};  // names of the teams that exist, "team-1" ... in order
  int serviceIDs = 0;                // service IDs made up at start, bound to `boundTo`
  std::string boundTo{};
};

// A resource added to a team, as received.
struct TeamResource {
  std::string teamId;
  std::string body;  // the JSON as sent
};

class Server : public standin::StandIn {
 public:
  explicit Server(Options options);
  ~Server();

  // Binds 127.0.0.1 and serves on a background thread; the error text on failure.
  std::optional<std::string> Start();
  std::vector<TeamResource> TeamResources() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace iamapi
