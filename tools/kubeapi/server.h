// A stand-in for the Kubernetes API server: lists services from a fixed set, filtered by
// namespace and label selector, behind the authentication a cluster would ask for.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/http.h"
#include "common/tls.h"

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

class Server {
 public:
  // Listens on 127.0.0.1:port (0: a free port) and serves on a thread of its own; null after
  // writing the reason to `error`.
  static std::unique_ptr<Server> Start(Options options, std::string& error, int port = 0);

  std::string url() const;  // "https://127.0.0.1:PORT", or http with Options::plain
  // The CA that signed the server's own certificate, for the client to trust (empty when plain
  // or when the options gave the certificate).
  const std::string& caPem() const { return caPem_; }
  void Wait();  // until the server stops

 private:
  Server() = default;

  Options options_;
  std::string caPem_;
  standin::Listener listener_;  // last, so serving stops before the options it reads go
};

}  // namespace kubeapi
