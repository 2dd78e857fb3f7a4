/*
 * Lists Kubernetes services through the API server's REST interface, using the address and
 * credentials held in a KubeConfig. Each ListServices call builds a fresh HTTP client from the
 * stored config and sends a request to the core v1 services path. The answer is decoded into the
 * file-local JSON records ServiceList, ServiceItem, ObjectMeta and ServiceSpec, which are then
 * flattened into the public Service type. A non-2xx answer is turned by Refusal into an error
 * carrying the status and the server's message. GetKubeClientSet chains KubeConfigPath and
 * LoadKubeConfig to build the client.
 */
#include "plugin/kube/kube_client.h"

#include <fmt/format.h>

#include <tuple>

#include "sdk/authentication/iam_token.h"
#include "sdk/json/record.h"
#include "sdk/rest/client.h"
#include "sdk/rest/url.h"

namespace orvel::kube {
namespace {

using sdk::json::Field;

// Only the metadata that Service keeps; the JSON key "namespace" lands in ns.
struct ObjectMeta {
  std::string name;
  std::string ns;
  std::map<std::string, std::string> labels;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &ObjectMeta::name}, Field{"namespace", &ObjectMeta::ns},
                      Field{"labels", &ObjectMeta::labels}};
  }
};

struct ServiceSpec {
  std::string type;
  std::vector<ServicePort> ports;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"type", &ServiceSpec::type}, Field{"ports", &ServiceSpec::ports}};
  }
};

struct ServiceItem {
  ObjectMeta metadata;
  ServiceSpec spec;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"metadata", &ServiceItem::metadata}, Field{"spec", &ServiceItem::spec}};
  }
};

// The top-level list answer; only its items are read.
struct ServiceList {
  std::vector<ServiceItem> items;

  static constexpr auto JSONFields() { return std::tuple{Field{"items", &ServiceList::items}}; }
};

// The API server explains a refusal in a Status object.
struct RefusalStatus {
  std::string message;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"message", &RefusalStatus::message}};
  }
};

// The API server's explanation of a refusal, or the body as it came.
sdk::Error Refusal(int status, const std::string& body) {
  // A body that is not a Status object, or whose message is empty, falls back to the raw body;
  // either goes through Excerpt, so a huge body still yields a short text.
  auto refusal = sdk::json::Decode<RefusalStatus>(body);
  std::string message =
      sdk::rest::Excerpt(refusal && !refusal->message.empty() ? refusal->message : body);
  // When even that is empty only the status is reported, e.g. "Kubernetes API answered HTTP 503".
  if (message.empty()) return sdk::Error{fmt::format("Kubernetes API answered HTTP {}", status)};
  return sdk::Error{fmt::format("Kubernetes API answered HTTP {}: {}", status, message)};
}

sdk::rest::Client NewHTTPClient(const KubeConfig& config, long timeoutSeconds) {
  sdk::rest::Header header;
  // A bearer token wins over basic authentication; with neither, no Authorization header is sent
  // and only a client certificate, if any, identifies the caller.
  if (!config.token.empty()) {
    header["Authorization"] = {"Bearer " + config.token};
  } else if (!config.username.empty()) {
    header["Authorization"] = {
        "Basic " + sdk::authentication::Base64Encode(config.username + ":" + config.password)};
  }
  return sdk::rest::Client(sdk::rest::Options{.verifyTLS = !config.insecureSkipTLSVerify,
                                              .timeoutSeconds = timeoutSeconds,
                                              .trace = nullptr,
                                              .caPEM = config.caPem,
                                              .clientCertPEM = config.clientCertPem,
                                              .clientKeyPEM = config.clientKeyPem},
                           std::move(header));
}

}  // namespace

sdk::Expected<std::vector<Service>> KubeClient::ListServices(
    const std::string& ns, const std::string& labelSelector) const {
  sdk::rest::Request request;
  request.url = config_.server;
  while (request.url.ends_with('/')) request.url.pop_back();
  // The namespace is escaped as one path segment; an empty one selects the list of every
  // namespace.
  request.url += ns.empty() ? "/api/v1/services"
                            : "/api/v1/namespaces/" + sdk::rest::PathEscape(ns) + "/services";
  if (!labelSelector.empty()) request.query["labelSelector"] = {labelSelector};

  std::string body;
  auto result = NewHTTPClient(config_, timeoutSeconds_)
                    .Do(request, sdk::rest::Target{.buffer = &body, .decode = nullptr});
  int status = result.response.statusCode;
  // Status 0 means no HTTP answer arrived at all; the client's error is passed on, or a generic
  // one when it gave none.
  if (status == 0) return result.error.value_or(sdk::Error{"no answer from the Kubernetes API"});
  if (status < 200 || status > 299) return Refusal(status, result.response.body);

  auto list = sdk::json::Decode<ServiceList>(body);
  if (!list) {
    return sdk::Error{"Kubernetes API answered with no service list: " + list.error().message};
  }
  std::vector<Service> services;
  // Fields are moved out of the decoded list, which is not used afterwards.
  for (ServiceItem& item : list->items) {
    services.push_back({std::move(item.metadata.name), std::move(item.metadata.ns),
                        std::move(item.metadata.labels), std::move(item.spec.type),
                        std::move(item.spec.ports)});
  }
  return services;
}

// Errors from locating or loading the kubeconfig are passed on unchanged.
sdk::Expected<KubeClient> GetKubeClientSet(long timeoutSeconds) {
  auto path = KubeConfigPath();
  if (!path) return path.error();
  auto config = LoadKubeConfig(*path);
  if (!config) return config.error();
  return KubeClient(std::move(*config), timeoutSeconds);
}

}  // namespace orvel::kube
