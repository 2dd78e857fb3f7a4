#include "plugin/kube/kube_client.h"

#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "sdk/http/curl.h"
#include "sdk/rest/url.h"
#include "sdk/trace/trace.h"

namespace orvel::kube {
namespace {

using nlohmann::json;

size_t AppendBody(char* data, size_t size, size_t n, void* body) {
  static_cast<std::string*>(body)->append(data, size * n);
  return size * n;
}

// PEM handed over in memory; the config outlives the transfer, so curl need not copy it.
void SetPem(const sdk::http::Curl& lib, CURL* curl, CURLoption option, const std::string& pem) {
  curl_blob blob{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_NOCOPY};
  lib.easy_setopt(curl, option, &blob);
}

void SetTLS(const sdk::http::Curl& lib, CURL* curl, const KubeConfig& cfg) {
  if (cfg.insecureSkipTLSVerify) {
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
  } else if (!cfg.caPem.empty()) {
    // The cluster's CA is the only one trusted for it, not the system's as well.
    lib.easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    lib.easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    SetPem(lib, curl, CURLOPT_CAINFO_BLOB, cfg.caPem);
  }
  if (!cfg.clientCertPem.empty()) {
    lib.easy_setopt(curl, CURLOPT_SSLCERTTYPE, "PEM");
    SetPem(lib, curl, CURLOPT_SSLCERT_BLOB, cfg.clientCertPem);
    lib.easy_setopt(curl, CURLOPT_SSLKEYTYPE, "PEM");
    SetPem(lib, curl, CURLOPT_SSLKEY_BLOB, cfg.clientKeyPem);
  }
}

// The API server explains a refusal in a Status object; anything else is shown as it came.
sdk::Error Refusal(long status, const std::string& body) {
  std::string message = body;
  const json j = json::parse(body, nullptr, false);
  if (j.is_object() && j.contains("message") && j["message"].is_string()) {
    message = j["message"].get<std::string>();
  }
  if (message.empty()) return sdk::Error{fmt::format("Kubernetes API answered HTTP {}", status)};
  return sdk::Error{fmt::format("Kubernetes API answered HTTP {}: {}", status, message)};
}

sdk::Expected<std::vector<Service>> DecodeServices(const std::string& body) {
  try {
    const json list = json::parse(body);
    std::vector<Service> services;
    for (const json& item : list.value("items", json::array())) {
      const json meta = item.value("metadata", json::object());
      const json spec = item.value("spec", json::object());
      Service s;
      s.name = meta.value("name", "");
      s.ns = meta.value("namespace", "");
      s.labels = meta.value("labels", std::map<std::string, std::string>());
      s.type = spec.value("type", "");
      for (const json& port : spec.value("ports", json::array())) {
        s.ports.push_back({port.value("name", ""), port.value("nodePort", int32_t{0})});
      }
      services.push_back(std::move(s));
    }
    return services;
  } catch (const json::exception& e) {
    return sdk::Error{std::string("Kubernetes API answered with no service list: ") + e.what()};
  }
}

}  // namespace

sdk::Expected<std::vector<Service>> KubeClient::ListServices(
    const std::string& ns, const std::string& labelSelector) const {
  auto loaded = sdk::http::LoadCurl();
  if (!loaded) return loaded.error();
  const sdk::http::Curl& lib = **loaded;
  std::unique_ptr<CURL, decltype(lib.easy_cleanup)> curl(lib.easy_init(), lib.easy_cleanup);
  if (!curl) return sdk::Error{"cannot start an HTTP transfer"};

  std::string url = config_.server;
  while (url.ends_with('/')) url.pop_back();
  url += ns.empty() ? "/api/v1/services"
                    : "/api/v1/namespaces/" + sdk::rest::PathEscape(ns) + "/services";
  if (!labelSelector.empty()) url += "?labelSelector=" + sdk::rest::QueryEscape(labelSelector);

  std::unique_ptr<curl_slist, decltype(lib.slist_free_all)> headers(
      lib.slist_append(nullptr, "Accept: application/json"), lib.slist_free_all);
  if (!config_.token.empty()) {
    const std::string auth = "Authorization: Bearer " + config_.token;
    headers.reset(lib.slist_append(headers.release(), auth.c_str()));
  } else if (!config_.username.empty()) {
    lib.easy_setopt(curl.get(), CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    lib.easy_setopt(curl.get(), CURLOPT_USERNAME, config_.username.c_str());
    lib.easy_setopt(curl.get(), CURLOPT_PASSWORD, config_.password.c_str());
  }

  std::string body;
  char curlError[CURL_ERROR_SIZE] = "";
  lib.easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  lib.easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  lib.easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &AppendBody);
  lib.easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  lib.easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, curlError);
  lib.easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  SetTLS(lib, curl.get(), config_);

  if (CURLcode rc = lib.easy_perform(curl.get()); rc != CURLE_OK) {
    return sdk::Error{sdk::trace::HideUserInfo(
        fmt::format("GET {}: {}", url, *curlError ? curlError : lib.easy_strerror(rc)))};
  }
  long status = 0;
  lib.easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) return Refusal(status, body);
  return DecodeServices(body);
}

sdk::Expected<KubeClient> GetKubeClientSet() {
  auto path = KubeConfigPath();
  if (!path) return path.error();
  auto config = LoadKubeConfig(*path);
  if (!config) return config.error();
  return KubeClient(std::move(*config));
}

}  // namespace orvel::kube
