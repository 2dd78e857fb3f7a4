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

#include "common/faults.h"
#include "common/http.h"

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

using standin::Fault;
using standin::RecordedRequest;

class Server {
 public:
  explicit Server(Options options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds 127.0.0.1 and serves on a background thread; the error text on failure.
  std::optional<std::string> Start();
  void Stop();
  // Blocks while serving.
  void Wait();

  int Port() const;
  std::string URL() const;  // "http://127.0.0.1:PORT"

  void Inject(Fault fault);
  std::vector<RecordedRequest> Requests() const;
  std::vector<TeamResource> TeamResources() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace iamapi
