// A local stand-in of the public cloud's account services on one address: the identity
// service's token endpoint and the resource controller's service instances and keys, with
// the controller's "next_url" paging and both services' error bodies. Tests run it
// in-process; the rcapi executable runs it alone.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/standin.h"

namespace rcapi {

struct Instance {
  std::string guid;
  std::string name;
  std::string resourceId;  // catalog resource ID of the service type
  std::string state = "active";
};

struct Key {
  std::string id;
  std::string name;
  std::string resourceId;  // that of the instance's service type
  std::string instanceId;  // the instance's GUID
  std::string adminURL;    // "kafka_admin_url" of the credentials
};

struct Options {
  int port = 0;      // 0: any free port
  int perPage = 20;  // page size of the controller's listings
  // When set, the controller wants "Authorization: Bearer <token>" with this token or one the
  // identity endpoint issued; without it anyone may list.
  std::string accessToken{};
  std::string clientId = "hx", clientSecret = "hx";  // the OAuth client of the token endpoint
  std::set<std::string> refreshTokens{};             // accepted; every refresh adds its new one
  int tokenLifetime = 3600;                          // seconds of an issued access token
  std::vector<Instance> instances{};
  std::vector<Key> keys{};
};

class Server : public standin::StandIn {
 public:
  explicit Server(Options options);
  ~Server();

  // Binds 127.0.0.1 and serves on a background thread; the error text on failure.
  std::optional<std::string> Start();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// "HEADER.PAYLOAD.x", base64url without padding, the payload carrying `claims`; what the
// identity service hands out as an access token.
std::string MakeJWT(const std::string& claimsJSON);

}  // namespace rcapi
