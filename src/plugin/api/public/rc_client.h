// The account's resource controller, where public-mode init finds Orvel instances and the
// service keys whose credentials carry an instance's admin API address.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin/api/public/rc_records.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/rest/client.h"

namespace orvel::api {

class RCAPIClient {
 public:
  virtual ~RCAPIClient() = default;

  // The first page of instances of the service type `resourceID`; all names when `name` is
  // empty.
  virtual sdk::Expected<std::vector<ServiceInstance>> GetServiceInstances(
      const std::string& resourceID, const std::string& name) = 0;
  // Every key of the service type `resourceID`, over all pages; `reading` is told the number
  // of each page past the first before it is read.
  virtual sdk::Expected<std::vector<KeyResource>> GetKeyResourcesByResourceID(
      const std::string& resourceID, const std::function<void(std::int64_t page)>& reading) = 0;
  // The first page of keys called `name`.
  virtual sdk::Expected<std::vector<KeyResource>> GetKeyResourcesByName(
      const std::string& name) = 0;
};

class rcAPIClient final : public RCAPIClient {
 public:
  rcAPIClient(std::string rcEndpoint, sdk::rest::Client client);

  sdk::Expected<std::vector<ServiceInstance>> GetServiceInstances(const std::string& resourceID,
                                                                  const std::string& name) override;
  sdk::Expected<std::vector<KeyResource>> GetKeyResourcesByResourceID(
      const std::string& resourceID,
      const std::function<void(std::int64_t page)>& reading) override;
  sdk::Expected<std::vector<KeyResource>> GetKeyResourcesByName(const std::string& name) override;

 private:
  // One GET of `url` with `query`, decoded into `page`. Only a 200 counts as an answer.
  template <class T>
  sdk::Status get(const std::string& url, const sdk::rest::Values& query, T& page);

  std::string rcEndpoint_;
  sdk::rest::Client client_;
};

// The client for the controller at `rcEndpoint`, sending the host's IAM token and honouring
// its HTTP settings.
std::unique_ptr<RCAPIClient> NewRCAPIClient(sdk::plugin::PluginContext& context,
                                            const std::string& rcEndpoint);

// The controller's address: the identity service's address with its first "iam" replaced.
std::string ResourceControllerEndpoint(const std::string& iamEndpoint);

// The admin API address of a key: the last of its comma-separated addresses; empty when the
// key has none.
std::string GetAdminURL(const KeyResource& key);

}  // namespace orvel::api
