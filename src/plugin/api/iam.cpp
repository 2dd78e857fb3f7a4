// Access management operations: service IDs, their policies and API keys at the private
// platform's address, and the identity management service's teams.
#include <fmt/format.h>

#include <array>
#include <utility>

#include "plugin/api/api_client.h"
#include "plugin/i18n/i18n.h"
#include "plugin/models/iam.h"
#include "sdk/rest/url.h"

namespace orvel::api {
namespace {

// The service name put on the resource of every policy that CreateIAMServicePolicy builds.
constexpr const char* kServiceName = "orvel";

// The role names users may give, each with its role CRN; RoleCRN searches this table in order.
constexpr std::array<std::pair<const char*, const char*>, 3> kRoles = {{
    {"viewer", "crn:v1:tarnis:private:iam::::role:Viewer"},
    {"editor", "crn:v1:tarnis:private:iam::::role:Editor"},
    {"operator", "crn:v1:tarnis:private:iam::::role:Operator"},
}};

// Listings put their query into the address themselves, as the services expect it.
std::string pagedQuery(const std::string& boundTo, std::int64_t page, std::int64_t pageSize) {
  // boundTo is query-escaped so that a value holding "&" or "=" cannot start another parameter;
  // page and pageSize are printed as plain decimal numbers.
  return fmt::format("?boundTo={}&currentpage={}&pagesize={}", sdk::rest::QueryEscape(boundTo),
                     page, pageSize);
}
std::string getIAMServiceIDsEndpoint(const std::string& base) {
  return base + "/iam-token/serviceids";
}
std::string getIAMServiceIDEndpoint(const std::string& base, const std::string& uuid) {
  return getIAMServiceIDsEndpoint(base) + "/" + sdk::rest::PathEscape(uuid);
}
// The policy scope is the namespace behind "n/", whose slash the service wants encoded twice.
std::string getIAMServicePoliciesEndpoint(const std::string& base, const std::string& ns,
                                          const std::string& uuid) {
  // "%252f" sits in the format string, so it reaches the address exactly as written, while ns and
  // uuid are escaped once; for example ns "prod" and uuid "u1" give
  // ".../scopes/n%252fprod/service_ids/iam-u1/policies".
  return fmt::format("{}/iam-pap/acms/v1/scopes/n%252f{}/service_ids/iam-{}/policies", base,
                     sdk::rest::PathEscape(ns), sdk::rest::PathEscape(uuid));
}
std::string getIAMServiceAPIKeysEndpoint(const std::string& base) {
  return base + "/iam-token/apikeys";
}
std::string getTeamsEndpoint(const std::string& base) {
  return base + "/idmgmt/identity/api/v1/teams";
}
std::string getTeamResourcesEndpoint(const std::string& base, const std::string& teamID) {
  return getTeamsEndpoint(base) + "/" + sdk::rest::PathEscape(teamID) + "/resources";
}

// Service ID creation and API key creation send the same three fields, so both build their body
// here.
models::IAMServiceAPIKeyRequestSpec requestSpec(const std::string& name,
                                                const std::string& description,
                                                const std::string& boundTo) {
  return {.Name = name, .Description = description, .BoundTo = boundTo};
}

}  // namespace

// The parts are put in unescaped; for example cluster "c1", namespace "prod" and release "r1" give
// "crn:v1:tarnis:private:orvel:c1:n/prod:r/r1::".
std::string ReleaseCRN(const std::string& clusterName, const std::string& ns,
                       const std::string& helmRelease) {
  return fmt::format("crn:v1:tarnis:private:orvel:{}:n/{}:r/{}::", clusterName, ns, helmRelease);
}

// The comparison is exact and case-sensitive, so "Viewer" or any name outside kRoles returns the
// empty string.
std::string RoleCRN(const std::string& role) {
  for (const auto& [name, crn] : kRoles) {
    if (role == name) return crn;
  }
  return "";
}

sdk::Expected<models::IAMServiceIDsResponse> apiClient::GetIAMServiceIDs(const std::string& base,
                                                                         const std::string& boundTo,
                                                                         std::int64_t page,
                                                                         std::int64_t pageSize) {
  // The paging query is already part of the address, so the request's query map stays empty.
  std::string url = getIAMServiceIDsEndpoint(base) + pagedQuery(boundTo, page, pageSize);
  return strict<models::IAMServiceIDsResponse>(NewRequest("GET", url));
}

sdk::Expected<models::IAMServiceIDDetail> apiClient::GetIAMServiceID(const std::string& base,
                                                                     const std::string& uuid) {
  return strict<models::IAMServiceIDDetail>(NewRequest("GET", getIAMServiceIDEndpoint(base, uuid)));
}

sdk::Expected<models::IAMServiceIDDetail> apiClient::CreateIAMServiceID(
    const std::string& base, const std::string& name, const std::string& description,
    const std::string& boundTo) {
  return strict<models::IAMServiceIDDetail>(
      NewRequest("POST", getIAMServiceIDsEndpoint(base), requestSpec(name, description, boundTo)));
}

sdk::Expected<std::vector<models::IAMServicePolicy>> apiClient::GetIAMServicePolicies(
    const std::string& base, const std::string& ns, const std::string& uuid) {
  // Only the Policies list of the answer is returned; an error passes through unchanged.
  auto got = strict<models::IAMServicePoliciesResponse>(
      NewRequest("GET", getIAMServicePoliciesEndpoint(base, ns, uuid)));
  if (!got) return got.error();
  return std::move(got->Policies);
}

sdk::Expected<models::IAMServicePolicy> apiClient::CreateIAMServicePolicy(
    const std::string& base, const std::string& region, const std::string& ns,
    const std::string& serviceInstance, const std::string& uuid, const std::string& resourceType,
    const std::string& resource, const std::string& role) {
  models::IAMServicePolicyRole grant;
  // A role name outside kRoles leaves the ID empty, and the request is still sent with it.
  grant.ID = RoleCRN(role);
  models::IAMServicePolicyResource target;
  target.NamespaceID = ns;
  target.ServiceName = kServiceName;
  target.Region = region;
  // The "r/" prefix matches the release segment that ReleaseCRN writes.
  target.ServiceInstance = "r/" + serviceInstance;
  target.ResourceType = resourceType;
  target.Resource = resource;
  models::IAMServicePolicyRequestSpec body{.Roles = {grant}, .Resources = {target}};
  // Among the calls shown here, only this one hands strict a translated message of its own, for a
  // bad request.
  return strict<models::IAMServicePolicy>(
      NewRequest("POST", getIAMServicePoliciesEndpoint(base, ns, uuid), body),
      T("API_BAD_REQUEST_SERVICE_POLICY"));
}

sdk::Expected<models::IAMServiceAPIKeysResponse> apiClient::GetIAMServiceAPIKeys(
    const std::string& base, const std::string& boundTo, std::int64_t page, std::int64_t pageSize) {
  std::string url = getIAMServiceAPIKeysEndpoint(base) + pagedQuery(boundTo, page, pageSize);
  return strict<models::IAMServiceAPIKeysResponse>(NewRequest("GET", url));
}

sdk::Expected<models::IAMServiceAPIKeyDetail> apiClient::CreateIAMServiceAPIKey(
    const std::string& base, const std::string& name, const std::string& description,
    const std::string& boundTo) {
  return strict<models::IAMServiceAPIKeyDetail>(NewRequest(
      "POST", getIAMServiceAPIKeysEndpoint(base), requestSpec(name, description, boundTo)));
}

// Without an error target every answer outside 200-299 is an error, also one whose body looks
// like an error record: a refused change never passes for a success.
sdk::Expected<std::vector<models::Team>> GetTeams(sdk::rest::Client& client,
                                                  const std::string& base) {
  std::vector<models::Team> teams;
  // The answer decodes straight into teams; when the result carries an error, only that error is
  // returned.
  auto result = client.Do(NewRequest("GET", getTeamsEndpoint(base)), sdk::rest::Into(teams));
  if (result.error) return *result.error;
  return teams;
}

sdk::Status AddResourceToTeam(sdk::rest::Client& client, const std::string& base,
                              const std::string& teamID, const models::TeamResource& resource) {
  // Only the error part of the result is kept; the answer's body is not read.
  return client.Do(NewRequest("POST", getTeamResourcesEndpoint(base, teamID), resource)).error;
}

}  // namespace orvel::api
