#include "plugin/kube/kube_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>

namespace orvel::kube {
namespace {

using nlohmann::json;
using Curl = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Headers = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

std::string Escape(CURL* curl, const std::string& s) {
  std::unique_ptr<char, decltype(&curl_free)> e(
      curl_easy_escape(curl, s.data(), static_cast<int>(s.size())), &curl_free);
  return e ? std::string(e.get()) : std::string();
}

size_t AppendBody(char* data, size_t size, size_t n, void* body) {
  static_cast<std::string*>(body)->append(data, size * n);
  return size * n;
}

// PEM handed over in memory; the config outlives the transfer, so curl need not copy it.
void SetPem(CURL* curl, CURLoption option, const std::string& pem) {
  curl_blob blob{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_NOCOPY};
  curl_easy_setopt(curl, option, &blob);
}

void SetTLS(CURL* curl, const KubeConfig& cfg) {
  if (cfg.insecureSkipTLSVerify) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
  } else if (!cfg.caPem.empty()) {
    // The cluster's CA is the only one trusted for it, not the system's as well.
    curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    SetPem(curl, CURLOPT_CAINFO_BLOB, cfg.caPem);
  }
  if (!cfg.clientCertPem.empty()) {
    curl_easy_setopt(curl, CURLOPT_SSLCERTTYPE, "PEM");
    SetPem(curl, CURLOPT_SSLCERT_BLOB, cfg.clientCertPem);
    curl_easy_setopt(curl, CURLOPT_SSLKEYTYPE, "PEM");
    SetPem(curl, CURLOPT_SSLKEY_BLOB, cfg.clientKeyPem);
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
  Curl curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return sdk::Error{"cannot start an HTTP transfer"};

  std::string url = config_.server;
  while (url.ends_with('/')) url.pop_back();
  url += ns.empty() ? "/api/v1/services"
                    : "/api/v1/namespaces/" + Escape(curl.get(), ns) + "/services";
  if (!labelSelector.empty()) url += "?labelSelector=" + Escape(curl.get(), labelSelector);

  Headers headers(curl_slist_append(nullptr, "Accept: application/json"), &curl_slist_free_all);
  if (!config_.token.empty()) {
    const std::string auth = "Authorization: Bearer " + config_.token;
    headers.reset(curl_slist_append(headers.release(), auth.c_str()));
  } else if (!config_.username.empty()) {
    curl_easy_setopt(curl.get(), CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(curl.get(), CURLOPT_USERNAME, config_.username.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, config_.password.c_str());
  }

  std::string body;
  char curlError[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, curlError);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  SetTLS(curl.get(), config_);

  if (CURLcode rc = curl_easy_perform(curl.get()); rc != CURLE_OK) {
    return sdk::Error{
        fmt::format("GET {}: {}", url, *curlError ? curlError : curl_easy_strerror(rc))};
  }
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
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
