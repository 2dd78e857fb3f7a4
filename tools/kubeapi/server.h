// A stand-in for the Kubernetes API server: lists services from a fixed set, filtered by
// namespace and label selector, behind the authentication a cluster would ask for.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/standin.h"

namespace kubeapi {

struct Port {
  std::string name;
  int nodePort = 0;
};

struct Service {
  std::string ns;
  std::string name;
  std::map<std::string, std::string> labels;
  std::string type;
  std::vector<Port> ports;
};

// A JSON array of {namespace, name, labels{}, type, ports:[{name, nodePort}]} into `out`; the
// error text when it is not one.
std::optional<std::string> ParseServices(const std::string& json, std::vector<Service>& out);

struct Options {
  std::vector<Service> services;
  bool plain = false;       // HTTP instead of HTTPS
  std::string token;        // when set, "Authorization: Bearer <token>" is required
  std::string basic;        // when set ("user:pass"), that basic authentication is required
  std::string clientCAPem;  // when set, a client certificate signed by this CA is required
  std::vector<std::string> allowedNamespaces;  // when set, any other listing is forbidden (403)
  // The certificate and key the server presents; when empty, one signed by a CA of its own.
  standin::KeyPair serverCert{};
};

class Server : public standin::StandIn {
 public:
  // Listens on 127.0.0.1:port (0: a free port) and serves on a thread of its own; null after
  // writing the reason to `error`.
  static std::unique_ptr<Server> Start(Options options, std::string& error, int port = 0);
  ~Server();

 private:
  explicit Server(Options options) : StandIn("kubeapi"), options_(std::move(options)) {}

  Options options_;
};

}  // namespace kubeapi
