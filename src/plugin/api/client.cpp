/*
 * Implements the admin API client's topic and consumer group operations on top of the REST client,
 * together with the URL builders and record helpers they share. Each operation builds a Request: a
 * URL from endpoint_, a query, and a JSON body made by models::ToJSON. Writes go through send,
 * reads through fetch, and both hand client_.Do two targets, one for a success body and one that
 * decodes any error body into an APIError, after which ErrorFor picks the outcome. The list
 * operations keep the response so its Link header can give a page count, and mode_ chooses the URL
 * a single topic is read from.
 */
#include "plugin/api/client.h"

#include <charconv>

#include "sdk/json/json.h"
#include "sdk/rest/url.h"

namespace orvel::api {
namespace {

using sdk::rest::Request;
using sdk::rest::Target;

// Only method and url are set; every other field of the Request keeps its default.
Request NewRequest(std::string method, std::string url) {
  Request r;
  r.method = std::move(method);
  r.url = std::move(url);
  return r;
}

// The decoder keeps a reference to the caller's record, so that record must outlive every use of
// the returned Target. The two using-declarations put both Decode families in scope, so the call
// picks the overload that fits T.
template <class T>
Target Into(T& record) {
  Target t;
  t.decode = [&record](const nlohmann::json& j) {
    using models::Decode;
    using sdk::json::Decode;
    return Decode(j, record);
  };
  return t;
}

}  // namespace

sdk::rest::Header DefaultHeader(const std::string& authorization, const std::string& userAgent) {
  return {{"Authorization", {authorization}}, {"User-Agent", {userAgent}}};
}

sdk::Status ErrorFor(const models::APIError& apiError, const sdk::rest::DoResult& result) {
  if (!apiError.empty()) return apiError.AsError();
  if (result.error) return result.error;
  int status = result.response.statusCode;
  // Any status outside 200 to 299 fails even when no error body was read: 204 succeeds, while 302
  // or 500 become an ErrorResponse that keeps the body.
  if (status < 200 || status > 299) return sdk::rest::ErrorResponse(status, result.response.body);
  return std::nullopt;
}

std::int64_t getTotalPagesCount(const sdk::rest::Response& response) {
  auto header = response.header.find("Link");
  if (header == response.header.end()) return 1;
  auto links = sdk::rest::ParseLinks(header->second);
  auto last = links.find("last");
  if (last == links.end() || last->second.empty()) return 1;
  const std::string& uri = last->second;
  // A link holding whitespace or DEL is not read as a URI, and the response counts as a single
  // page.
  if (uri.find_first_of(" \t\r\n\x7f") != std::string::npos) return 1;  // not a URI
  std::size_t mark = uri.find('?');
  if (mark == std::string::npos) return 1;
  std::size_t hash = uri.find('#', mark);
  // Without a '#', hash is npos and substr clamps the length to the rest of the string.
  auto query = sdk::rest::ParseQuery(std::string_view(uri).substr(mark + 1, hash - mark - 1));
  auto page = query.find("page");
  // A missing or empty page value counts as one page; only a value that is present but not a whole
  // number, further down, gives 0.
  if (page == query.end() || page->second.empty() || page->second.front().empty()) return 1;
  std::string_view text = page->second.front();
  // from_chars does not accept a leading '+', so it is removed: "+12" gives 12. "-2" comes back as
  // -2, while "12x" or a value past int64 gives 0.
  if (text.front() == '+') text.remove_prefix(1);
  std::int64_t count = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return count;
}

std::vector<models::ConfigDetail> getSortedConfigDetails(const ConfigMap& configs) {
  std::vector<models::ConfigDetail> out;
  for (const auto& [name, value] : configs) {
    models::ConfigDetail c;
    c.Name = name;
    c.Value = value;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<models::ConfigUpdateDetail> getSortedConfigUpdateDetails(const ConfigMap& configs,
                                                                     bool reset) {
  std::vector<models::ConfigUpdateDetail> out;
  for (const auto& [name, value] : configs) {
    models::ConfigUpdateDetail c;
    c.Name = name;
    if (reset) {
      c.ResetToDefault = true;
    } else {
      c.Value = value;
    }
    out.push_back(std::move(c));
  }
  return out;
}

// Example: {3: [5, 1, 2]} becomes partition 3 with Leader 5 and Replicas 1 and 2. An empty broker
// list leaves the entry with only its partition id. The std::map makes partitions ascend.
std::vector<models::ReplicaAssignment> getReplicaAssignments(
    const std::map<std::int64_t, std::vector<std::int64_t>>& assignments) {
  std::vector<models::ReplicaAssignment> out;
  for (const auto& [partition, brokers] : assignments) {
    models::ReplicaAssignment a;
    a.PartitionId = partition;
    if (!brokers.empty()) {
      a.Brokers.Leader = brokers.front();
      a.Brokers.Replicas.emplace(brokers.begin() + 1, brokers.end());
    }
    out.push_back(std::move(a));
  }
  return out;
}

std::vector<models::DeleteRecord> getSortedPartitionOffsets(
    const std::map<std::int64_t, std::int64_t>& offsets) {
  std::vector<models::DeleteRecord> out;
  // Iterating the std::map yields the pairs in ascending partition order, which is the sort the
  // name refers to.
  for (const auto& [partition, offset] : offsets) out.push_back({partition, offset});
  return out;
}

apiClient::apiClient(std::string endpoint, std::string mode, sdk::rest::Client client)
    : endpoint_(std::move(endpoint)), mode_(std::move(mode)), client_(std::move(client)) {}

std::string apiClient::getTopicsEndpoint() const { return endpoint_ + "/admin/topics"; }
std::string apiClient::getTopicEndpoint(const std::string& name) const {
  // The name goes through PathEscape before it joins the path; the helpers below build on this
  // URL.
  return endpoint_ + "/admin/topics/" + sdk::rest::PathEscape(name);
}
std::string apiClient::getTopicDeleteRecordsEndpoint(const std::string& name) const {
  return getTopicEndpoint(name) + "/records";
}
std::string apiClient::getPublicTopicEndpoint(const std::string& name) const {
  // The mode is written into the URL string itself, not into the request's query map.
  return getTopicEndpoint(name) + "?mode=cli";
}
std::string apiClient::getUiTopicEndpoint(const std::string& name) const {
  return endpoint_ + "/ui/topics/" + sdk::rest::PathEscape(name);
}
std::string apiClient::getGroupsEndpoint() const { return endpoint_ + "/admin/consumergroups"; }
std::string apiClient::getGroupEndpoint(const std::string& id) const {
  return getGroupsEndpoint() + "/" + sdk::rest::PathEscape(id);
}

// The error is decided before the response is moved into *response, because ErrorFor reads its
// status and body.
sdk::Status apiClient::send(const Request& request, const Target& success,
                            sdk::rest::Response* response) {
  models::APIError apiError;
  auto result = client_.Do(request, success, Into(apiError));
  sdk::Status err = ErrorFor(apiError, result);
  if (response != nullptr) *response = std::move(result.response);
  return err;
}

// In JSON mode the raw body goes into out.JSON and Record stays default-built; otherwise the body
// is decoded into Record and JSON stays empty. The response is handed on to send so that list
// callers can read its Link header.
template <class T>
sdk::Expected<Fetched<T>> apiClient::fetch(const Request& request, bool json,
                                           sdk::rest::Response* response) {
  Fetched<T> out;
  Target target;
  if (json) {
    target.buffer = &out.JSON;
  } else {
    target = Into(out.Record);
  }
  if (auto err = send(request, target, response)) return *err;
  return out;
}

sdk::Expected<models::Status> apiClient::Status() {
  auto got = fetch<models::Status>(NewRequest("GET", endpoint_ + "/status"), false);
  if (!got) return got.error();
  return got->Record;
}

sdk::Expected<Page<models::Topics>> apiClient::Topics(bool json, bool includeInternal,
                                                      const std::string& filter,
                                                      std::int64_t page) {
  Request r = NewRequest("GET", getTopicsEndpoint());
  if (!filter.empty()) r.query["topic_filter"] = {filter};
  if (includeInternal) r.query["include_internal"] = {"true"};
  // A page of 0 or less leaves "page" out, and per_page 1000 is asked for only in JSON mode with
  // an explicit page.
  if (page > 0) r.query["page"] = {std::to_string(page)};
  if (json && page > 0) r.query["per_page"] = {"1000"};
  // mode=cli is always added here, whatever mode_ holds.
  r.query["mode"] = {"cli"};
  sdk::rest::Response response;
  auto got = fetch<models::Topics>(r, json, &response);
  if (!got) return got.error();
  // In JSON mode the Link header is not read at all and the page count is 1.
  return Page<models::Topics>{std::move(got->Record), json ? 1 : getTotalPagesCount(response),
                              std::move(got->JSON)};
}

sdk::Expected<Fetched<models::TopicDetail>> apiClient::GetTopic(const std::string& name,
                                                                bool json) {
  // mode_ "cli" reads the admin URL with mode=cli; any other mode reads the ui path.
  std::string url = mode_ == "cli" ? getPublicTopicEndpoint(name) : getUiTopicEndpoint(name);
  return fetch<models::TopicDetail>(NewRequest("GET", url), json);
}

sdk::Status apiClient::CreateTopic(const std::string& name, std::int64_t partitions,
                                   std::int64_t replicationFactor, const ConfigMap& configs) {
  models::TopicDetail body;
  body.Name = name;
  body.PartitionCount = partitions;
  body.ReplicationFactor = replicationFactor;
  // The configs are sent as name and value pairs in the ConfigMap's iteration order.
  body.Configs = getSortedConfigDetails(configs);
  Request r = NewRequest("POST", getTopicsEndpoint());
  r.body = models::ToJSON(body);
  // An empty Target, with neither buffer nor decoder, is given for the success body.
  return send(r, {});
}

sdk::Status apiClient::UpdateTopic(const std::string& name, const ConfigMap& configs,
                                   bool resetToDefault) {
  models::TopicUpdate body;
  // With resetToDefault every named config is marked for reset and the map's values are not sent.
  body.Configs = getSortedConfigUpdateDetails(configs, resetToDefault);
  Request r = NewRequest("PATCH", getTopicEndpoint(name));
  r.body = models::ToJSON(body);
  return send(r, {});
}

sdk::Status apiClient::SetTopicPartitions(
    const std::string& name, std::int64_t partitionCount,
    const std::optional<std::map<std::int64_t, std::vector<std::int64_t>>>& assignments) {
  models::TopicUpdate body;
  body.PartitionCount = partitionCount;
  // Assignments go into the body only when given and non-empty; otherwise the PATCH carries only
  // the new partition count.
  if (assignments && !assignments->empty()) {
    body.ReplicaAssignments = getReplicaAssignments(*assignments);
  }
  Request r = NewRequest("PATCH", getTopicEndpoint(name));
  r.body = models::ToJSON(body);
  return send(r, {});
}

sdk::Status apiClient::DeleteRecordsTopic(const std::string& name,
                                          const std::map<std::int64_t, std::int64_t>& offsets) {
  models::TopicDeleteRecords body;
  body.RecordsToDelete = getSortedPartitionOffsets(offsets);
  // This DELETE carries a JSON body listing each partition with its offset.
  Request r = NewRequest("DELETE", getTopicDeleteRecordsEndpoint(name));
  r.body = models::ToJSON(body);
  return send(r, {});
}

sdk::Status apiClient::DeleteTopic(const std::string& name) {
  return send(NewRequest("DELETE", getTopicEndpoint(name)), {});
}

sdk::Expected<Page<models::Groups>> apiClient::Groups(bool json, const std::string& filter,
                                                      std::int64_t page) {
  Request r = NewRequest("GET", getGroupsEndpoint());
  // Unlike Topics, no mode query is added here.
  if (!filter.empty()) r.query["group_filter"] = {filter};
  if (page > 0) r.query["page"] = {std::to_string(page)};
  if (json && page > 0) r.query["per_page"] = {"1000"};
  sdk::rest::Response response;
  auto got = fetch<models::Groups>(r, json, &response);
  if (!got) return got.error();
  // As with Topics, JSON mode reports a single page without reading the Link header.
  return Page<models::Groups>{std::move(got->Record), json ? 1 : getTotalPagesCount(response),
                              std::move(got->JSON)};
}

sdk::Expected<Fetched<models::GroupDetail>> apiClient::GetGroup(const std::string& id, bool json) {
  return fetch<models::GroupDetail>(NewRequest("GET", getGroupEndpoint(id)), json);
}

sdk::Expected<Fetched<models::GroupOffsetResults>> apiClient::UpdateGroupOffsets(
    const std::string& id, const std::string& topic, const std::string& mode,
    const std::string& value, bool execute, bool json) {
  // Aggregate initialization fills GroupOffsetUpdate's members in declaration order, so topic,
  // mode, value and execute must match that order.
  models::GroupOffsetUpdate body{topic, mode, value, execute};
  Request r = NewRequest("PATCH", getGroupEndpoint(id));
  r.body = models::ToJSON(body);
  // The reply to the PATCH is read like any fetch, as raw JSON or as GroupOffsetResults.
  return fetch<models::GroupOffsetResults>(r, json);
}

sdk::Status apiClient::DeleteGroup(const std::string& id) {
  // No success body is read; the outcome is decided by ErrorFor alone.
  return send(NewRequest("DELETE", getGroupEndpoint(id)), {});
}

}  // namespace orvel::api
