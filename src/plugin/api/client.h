// The admin API client: one operation per admin API request, each applying the same error
// precedence (the server's error body first, then the transport's error).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugin/models/common.h"
#include "plugin/models/topics.h"
#include "sdk/error.h"
#include "sdk/rest/client.h"

namespace orvel::api {

// A read operation's answer: the record, or in raw JSON mode the body exactly as sent.
template <class T>
struct Fetched {
  T Record{};
  std::string JSON;
};

// One page of a list operation.
template <class T>
struct Page {
  T Items{};
  std::int64_t TotalPages = 1;
  std::string JSON;  // raw JSON mode
};

using ConfigMap = std::map<std::string, std::string>;

class APIClient {
 public:
  virtual ~APIClient() = default;

  virtual const std::string& GetEndpoint() const = 0;
  virtual sdk::rest::Client& GetClient() = 0;

  virtual sdk::Expected<models::Status> Status() = 0;

  virtual sdk::Expected<Page<models::Topics>> Topics(bool json, bool includeInternal,
                                                     const std::string& filter,
                                                     std::int64_t page) = 0;
  virtual sdk::Expected<Fetched<models::TopicDetail>> GetTopic(const std::string& name,
                                                               bool json) = 0;
  virtual sdk::Status CreateTopic(const std::string& name, std::int64_t partitions,
                                  std::int64_t replicationFactor, const ConfigMap& configs) = 0;
  virtual sdk::Status UpdateTopic(const std::string& name, const ConfigMap& configs,
                                  bool resetToDefault) = 0;
  // `assignments`: partition ID to broker IDs, the first being the leader; none to leave them.
  virtual sdk::Status SetTopicPartitions(
      const std::string& name, std::int64_t partitionCount,
      const std::optional<std::map<std::int64_t, std::vector<std::int64_t>>>& assignments) = 0;
  virtual sdk::Status DeleteRecordsTopic(const std::string& name,
                                         const std::map<std::int64_t, std::int64_t>& offsets) = 0;
  virtual sdk::Status DeleteTopic(const std::string& name) = 0;

  virtual sdk::Expected<Page<models::Groups>> Groups(bool json, const std::string& filter,
                                                     std::int64_t page) = 0;
  virtual sdk::Expected<Fetched<models::GroupDetail>> GetGroup(const std::string& id,
                                                               bool json) = 0;
  virtual sdk::Expected<Fetched<models::GroupOffsetResults>> UpdateGroupOffsets(
      const std::string& id, const std::string& topic, const std::string& mode,
      const std::string& value, bool execute, bool json) = 0;
  virtual sdk::Status DeleteGroup(const std::string& id) = 0;
};

// The admin API's default headers: "Authorization" exactly as given (sent even when empty)
// and "User-Agent".
sdk::rest::Header DefaultHeader(const std::string& authorization, const std::string& userAgent);

// The error of an exchange by the precedence rule: a non-empty error body, else the error of
// Do, else a non-success status (as an ErrorResponse, so that an error body the client
// cannot read never passes for success).
sdk::Status ErrorFor(const models::APIError& apiError, const sdk::rest::DoResult& result);

// The page count of the response's Link header: the "page" of its "last" link; 1 without one,
// 0 when that value is not a number.
std::int64_t getTotalPagesCount(const sdk::rest::Response& response);

std::vector<models::ConfigDetail> getSortedConfigDetails(const ConfigMap& configs);
std::vector<models::ConfigUpdateDetail> getSortedConfigUpdateDetails(const ConfigMap& configs,
                                                                     bool reset);
std::vector<models::ReplicaAssignment> getReplicaAssignments(
    const std::map<std::int64_t, std::vector<std::int64_t>>& assignments);
std::vector<models::DeleteRecord> getSortedPartitionOffsets(
    const std::map<std::int64_t, std::int64_t>& offsets);

class apiClient final : public APIClient {
 public:
  // `endpoint` is the admin API's base address as stored; `mode` is "cli" in public mode and
  // "api" in private mode.
  apiClient(std::string endpoint, std::string mode, sdk::rest::Client client);

  const std::string& GetEndpoint() const override { return endpoint_; }
  sdk::rest::Client& GetClient() override { return client_; }

  sdk::Expected<models::Status> Status() override;
  sdk::Expected<Page<models::Topics>> Topics(bool json, bool includeInternal,
                                             const std::string& filter, std::int64_t page) override;
  sdk::Expected<Fetched<models::TopicDetail>> GetTopic(const std::string& name, bool json) override;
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

 private:
  std::string getTopicsEndpoint() const;
  std::string getTopicEndpoint(const std::string& name) const;
  std::string getTopicDeleteRecordsEndpoint(const std::string& name) const;
  std::string getPublicTopicEndpoint(const std::string& name) const;
  std::string getUiTopicEndpoint(const std::string& name) const;
  std::string getGroupsEndpoint() const;
  std::string getGroupEndpoint(const std::string& id) const;

  // Sends one request with the API error as error target; the result by the precedence rule.
  sdk::Status send(const sdk::rest::Request& request, const sdk::rest::Target& success,
                   sdk::rest::Response* response = nullptr);
  // A read in raw JSON mode or into `record`.
  template <class T>
  sdk::Expected<Fetched<T>> fetch(const sdk::rest::Request& request, bool json,
                                  sdk::rest::Response* response = nullptr);

  std::string endpoint_;
  std::string mode_;
  sdk::rest::Client client_;
};

}  // namespace orvel::api
