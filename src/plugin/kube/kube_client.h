// The little of the Kubernetes API that init needs: listing services by label.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "plugin/kube/kube_config.h"
#include "sdk/error.h"
#include "sdk/json/record.h"

namespace orvel::kube {

struct ServicePort {
  std::string name;
  int32_t nodePort = 0;  // 0 when the port is not exposed on the nodes

  static constexpr auto JSONFields() {
    return std::tuple{sdk::json::Field{"name", &ServicePort::name},
                      sdk::json::Field{"nodePort", &ServicePort::nodePort}};
  }
};

struct Service {
  std::string name;
  std::string ns;  // metadata.namespace
  std::map<std::string, std::string> labels;
  std::string type;  // spec.type, e.g. "NodePort"
  std::vector<ServicePort> ports;
};

class KubeClient {
 public:
  // `timeoutSeconds`: the time limit of each request; 0 means none.
  explicit KubeClient(KubeConfig config, long timeoutSeconds = 0)
      : config_(std::move(config)), timeoutSeconds_(timeoutSeconds) {}

  // Services of `ns` (of every namespace when empty) matching `labelSelector`, e.g.
  // "app=x,component=y". A refusal carries the HTTP status and the API server's message.
  sdk::Expected<std::vector<Service>> ListServices(const std::string& ns,
                                                   const std::string& labelSelector) const;

 private:
  KubeConfig config_;
  long timeoutSeconds_;
};

// A client for the current context of the user's kubeconfig (see KubeConfigPath), whose
// requests have the time limit `timeoutSeconds` (0: none).
sdk::Expected<KubeClient> GetKubeClientSet(long timeoutSeconds);

}  // namespace orvel::kube
