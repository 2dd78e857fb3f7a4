// Certificate download of the admin API client.

#include "plugin/api/api_client.h"
#include "plugin/api/common/result.h"
#include "plugin/ovlog/ovlog.h"
#include "sdk/text/text.h"

namespace orvel::api {
namespace {

std::string getCertificatesEndpoint(const std::string& endpoint) {
  return endpoint + "/files/ca-certificates";
}

// A key store is binary; PEM is text. Either way the service may answer with a JSON error.
std::string acceptFor(const std::string& format) {
  return sdk::text::Lower(format) == "jks" ? "application/octet-stream,application/json"
                                           : "text/plain,application/json";
}

}  // namespace

sdk::Expected<std::string> apiClient::GetCertificate(const std::string& format) {
  const std::string url = getCertificatesEndpoint(endpoint_);
  const std::string accept = acceptFor(format);
  ovlog::Infof("Certificates API endpoint : %s", url);
  ovlog::Infof("curl -k -H \"Accept: %s\" %s", accept, url);
  sdk::rest::Request request = NewRequest("GET", url);
  request.header["Accept"] = {accept};
  std::string certificate;
  Result result;
  result.Value = Bytes{&certificate};
  result.DoRequest(client_, request);
  if (result.Err) return *result.Err;
  return certificate;
}

}  // namespace orvel::api
