// The admin API client over the REST client: the class whose operations (api/<group>.cpp)
// make the requests, and the steps they share.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "plugin/api/client.h"
#include "plugin/models/common.h"
#include "sdk/error.h"
#include "sdk/rest/client.h"

namespace orvel::api {

// The admin API's default headers: "Authorization" exactly as given (sent even when empty)
// and "User-Agent".
sdk::rest::Header DefaultHeader(const std::string& authorization, const std::string& userAgent);

// The error of an exchange by the precedence rule: a non-empty error body, else the error of
// Do, else a non-success status (as an ErrorResponse, so that an error body the client
// cannot read never passes for success).
sdk::Status ErrorFor(const models::APIError& apiError, const sdk::rest::DoResult& result);

// The status line of a response ("404 Not Found"), the reason phrase supplied when the server
// sent none.
std::string StatusLine(const sdk::rest::Response& response);

// The page count of the response's Link header: the "page" of its "last" link; 1 without one,
// 0 when that value is not a number.
std::int64_t GetTotalPagesCount(const sdk::rest::Response& response);

std::vector<models::ConfigDetail> GetSortedConfigDetails(const ConfigMap& configs);
std::vector<models::ConfigUpdateDetail> GetSortedConfigUpdateDetails(const ConfigMap& configs,
                                                                     bool reset);
std::vector<models::ReplicaAssignment> GetReplicaAssignments(
    const std::map<std::int64_t, std::vector<std::int64_t>>& assignments);
std::vector<models::DeleteRecord> GetSortedPartitionOffsets(
    const std::map<std::int64_t, std::int64_t>& offsets);

class apiClient final : public APIClient {
 public:
  // `endpoint` is the admin API's base address as stored; `mode` is "cli" in public mode and
  // "api" in private mode.
  apiClient(std::string endpoint, std::string mode, sdk::rest::Client client);

  sdk::Expected<models::Status> Status() override;

  sdk::Expected<Fetched<models::ClusterDetail>> GetCluster(bool json) override;
  sdk::Expected<Fetched<models::ClusterConfigs>> GetClusterConfig(bool json) override;
  sdk::Status UpdateClusterConfig(const ConfigMap& configs, bool resetToDefault) override;
  sdk::Status UpdateStaticClusterConfig(const ConfigMap& configs, bool resetToDefault) override;
  sdk::Expected<Fetched<models::BrokerDetail>> GetBroker(std::int64_t id, bool json) override;
  sdk::Expected<Fetched<models::BrokerConfigs>> GetBrokerConfig(std::int64_t id,
                                                                const std::string& filter,
                                                                bool verbose, bool json) override;
  sdk::Status UpdateBrokerConfig(std::int64_t id, const ConfigMap& configs,
                                 bool resetToDefault) override;
  sdk::Expected<Fetched<models::EntityConfigs>> GetEntityConfig(const models::EntityPath& path,
                                                                bool json) override;
  sdk::Status UpdateEntityConfig(const models::EntityPath& path, const ConfigMap& configs,
                                 bool resetToDefault) override;

  sdk::Expected<Page<models::Topics>> Topics(bool json, bool includeInternal,
                                             const std::string& filter, std::int64_t page) override;
  sdk::Expected<Fetched<models::TopicDetail>> GetTopic(
      const std::string& name, bool json,
      std::function<void(models::PartitionSummary&&)> eachPartition) override;
  sdk::Status CreateTopic(const std::string& name, std::int64_t partitions,
                          std::int64_t replicationFactor, const ConfigMap& configs) override;
  sdk::Status UpdateTopic(const std::string& name, const ConfigMap& configs,
                          bool resetToDefault) override;
  sdk::Status SetTopicPartitions(
      const std::string& name, std::int64_t partitionCount,
      const std::optional<std::map<std::int64_t, std::vector<std::int64_t>>>& assignments) override;
  sdk::Status DeleteRecordsTopic(const std::string& name,
                                 const std::map<std::int64_t, std::int64_t>& offsets) override;
  sdk::Status DeleteTopic(const std::string& name) override;

  sdk::Expected<Page<models::Groups>> Groups(bool json, const std::string& filter,
                                             std::int64_t page) override;
  sdk::Expected<Fetched<models::GroupDetail>> GetGroup(const std::string& id, bool json) override;
  sdk::Expected<Fetched<models::GroupOffsetResults>> UpdateGroupOffsets(
      const std::string& id, const std::string& topic, const std::string& mode,
      const std::string& value, bool execute, bool json) override;
  sdk::Status DeleteGroup(const std::string& id) override;

  sdk::Expected<Fetched<models::GeoClusters>> GeoClusters(bool json) override;
  sdk::Expected<Fetched<models::GeoClusterDetail>> GetGeoCluster(const std::string& id,
                                                                 bool json) override;
  sdk::Expected<Fetched<models::GeoClusterApiKeyResp>> GetGeoClusterApiKey(const std::string& name,
                                                                           bool json) override;
  sdk::Expected<Fetched<std::string>> AddGeoCluster(const std::string& name,
                                                    const std::string& apiAddress,
                                                    const std::string& apiKey,
                                                    bool skipSslValidation, bool json) override;
  sdk::Status RemoveGeoCluster(const std::string& id, bool force) override;
  sdk::Expected<Fetched<models::GeoReplicators>> CreateGeoReplicator(const std::string& destination,
                                                                     const std::string& topics,
                                                                     const std::string& prefix,
                                                                     const std::string& from,
                                                                     bool json) override;
  sdk::Status UpdateGeoReplicatorStatus(const std::string& destination, const std::string& name,
                                        const std::string& status) override;
  sdk::Status DeleteGeoReplicator(const std::string& destination, const std::string& name) override;
  sdk::Expected<models::IAMServiceIDsResponse> GetIAMServiceIDs(const std::string& base,
                                                                const std::string& boundTo,
                                                                std::int64_t page,
                                                                std::int64_t pageSize) override;
  sdk::Expected<models::IAMServiceIDDetail> GetIAMServiceID(const std::string& base,
                                                            const std::string& uuid) override;
  sdk::Expected<models::IAMServiceIDDetail> CreateIAMServiceID(const std::string& base,
                                                               const std::string& name,
                                                               const std::string& description,
                                                               const std::string& boundTo) override;
  sdk::Expected<std::vector<models::IAMServicePolicy>> GetIAMServicePolicies(
      const std::string& base, const std::string& ns, const std::string& uuid) override;
  sdk::Expected<models::IAMServicePolicy> CreateIAMServicePolicy(
      const std::string& base, const std::string& region, const std::string& ns,
      const std::string& serviceInstance, const std::string& uuid, const std::string& resourceType,
      const std::string& resource, const std::string& role) override;
  sdk::Expected<models::IAMServiceAPIKeysResponse> GetIAMServiceAPIKeys(
      const std::string& base, const std::string& boundTo, std::int64_t page,
      std::int64_t pageSize) override;
  sdk::Expected<models::IAMServiceAPIKeyDetail> CreateIAMServiceAPIKey(
      const std::string& base, const std::string& name, const std::string& description,
      const std::string& boundTo) override;

  void CreateSchema(const models::NewSchema& schema, bool verify, Result& result) override;
  void CreateSchemaVersion(const models::NewSchema& schema, bool verify, Result& result) override;
  void ListSchemas(const std::string& name, const std::string& version, Result& result) override;
  void DeleteSchema(const std::string& name, const std::string& version, Result& result) override;

  sdk::Expected<std::string> GetCertificate(const std::string& format) override;

  sdk::Expected<models::VeskConnectorConfigResponse> CreateVeskSinkConfig(
      const models::VeskConnectorConfigRequest& request) override;
  sdk::Expected<models::VeskConnectorConfigResponse> CreateVeskSourceConfig(
      const models::VeskConnectorConfigRequest& request) override;

 private:
  // The three request shapes every operation is made of:
  //   read:  fetch<Record>(NewRequest("GET", url), json)
  //   list:  list<Names>(NewRequest("GET", url) with its query, json, page)
  //   write: send(NewRequest("PATCH", url, body)), send(NewRequest("DELETE", url))
  sdk::Status send(const sdk::rest::Request& request, const sdk::rest::Target& success = {},
                   sdk::rest::Response* response = nullptr);
  // `record` is what the answer is read into (its streams may hand elements over).
  template <class T>
  sdk::Expected<Fetched<T>> fetch(const sdk::rest::Request& request, bool json, T record = {});
  template <class T>
  sdk::Expected<Page<T>> list(sdk::rest::Request request, bool json, std::int64_t page);
  // A request under the stricter rule of the access management services and the connector
  // generators: after the error body and the error of Do, any status above 399 fails with its
  // status line. `badRequest` is the text of a 400 answer without an error body, when the
  // operation has its own.
  template <class T>
  sdk::Expected<T> strict(const sdk::rest::Request& request, const std::string& badRequest = "");
  // A schema or schema version sent to `url`; the answer is read into `result` whatever its
  // content type.
  void postSchema(const std::string& url, const std::string& body, bool verify, Result& result);

  std::string endpoint_;
  std::string mode_;
  sdk::rest::Client client_;
};

sdk::rest::Request NewRequest(std::string method, std::string url);
// A request whose body is `record` as JSON.
template <class B>
sdk::rest::Request NewRequest(std::string method, std::string url, const B& record) {
  sdk::rest::Request r = NewRequest(std::move(method), std::move(url));
  r.body = sdk::json::Encode(record);
  return r;
}

template <class T>
sdk::Expected<Fetched<T>> apiClient::fetch(const sdk::rest::Request& request, bool json, T record) {
  Fetched<T> out{.Record = std::move(record), .JSON = {}};
  sdk::rest::Target target = json ? sdk::rest::Target{.buffer = &out.JSON, .decode = nullptr}
                                  : sdk::rest::Into(out.Record);
  if (auto err = send(request, target)) return *err;
  return out;
}

// Raw JSON mode asks for one page of 1000 and never pages further; its page count is of pages
// of 1000.
template <class T>
sdk::Expected<Page<T>> apiClient::list(sdk::rest::Request request, bool json, std::int64_t page) {
  if (page > 0) request.query["page"] = {std::to_string(page)};
  if (json && page > 0) request.query["per_page"] = {"1000"};
  Page<T> out;
  sdk::rest::Target target =
      json ? sdk::rest::Target{.buffer = &out.JSON, .decode = nullptr} : sdk::rest::Into(out.Items);
  sdk::rest::Response response;
  if (auto err = send(request, target, &response)) return *err;
  out.TotalPages = GetTotalPagesCount(response);
  return out;
}

template <class T>
sdk::Expected<T> apiClient::strict(const sdk::rest::Request& request,
                                   const std::string& badRequest) {
  T out;
  models::APIError apiError;
  auto result = client_.Do(request, sdk::rest::Into(out), sdk::rest::Into(apiError));
  if (!apiError.empty()) return apiError.AsError();
  if (result.error) return *result.error;
  int status = result.response.statusCode;
  if (status > 399) {
    std::string text =
        status == 400 && !badRequest.empty() ? badRequest : StatusLine(result.response);
    return sdk::Error{std::move(text), std::to_string(status)};
  }
  return out;
}

}  // namespace orvel::api
