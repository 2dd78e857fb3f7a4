// Records of the private platform's access management services (service IDs, their policies
// and API keys) and of its identity management teams. These services use camelCase keys.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "plugin/models/common.h"

namespace orvel::models {

// Server-set facts about a service ID. Unlike the other keys of these services, iam_id is
// snake_case; the key string, not the member name, decides what is read.
struct IAMServiceIDMetadata {
  std::string IAMID;
  std::string UUID;
  std::string CRN;
  std::string CreatedAt;
  std::string ModifiedAt;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"iam_id", &IAMServiceIDMetadata::IAMID},
                      Field{"uuid", &IAMServiceIDMetadata::UUID},
                      Field{"crn", &IAMServiceIDMetadata::CRN},
                      Field{"createdAt", &IAMServiceIDMetadata::CreatedAt},
                      Field{"modifiedAt", &IAMServiceIDMetadata::ModifiedAt}};
  }
};

// The user-set part of a service ID; all three keys are written even when empty.
struct IAMServiceIDEntity {
  std::string BoundTo;
  std::string Name;
  std::string Description;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"boundTo", &IAMServiceIDEntity::BoundTo},
                      Field{"name", &IAMServiceIDEntity::Name},
                      Field{"description", &IAMServiceIDEntity::Description}};
  }
};

// A service ID as the service gives it: metadata and entity are nested objects under their own
// keys.
struct IAMServiceIDDetail {
  IAMServiceIDMetadata Metadata;
  IAMServiceIDEntity Entity;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"metadata", &IAMServiceIDDetail::Metadata},
                      Field{"entity", &IAMServiceIDDetail::Entity}};
  }
};

// One page of the service-ID list: CurrentPage and PageSize describe the page and Items holds its
// entries; both numbers default to 0.
struct IAMServiceIDsResponse {
  std::int64_t CurrentPage = 0;
  std::int64_t PageSize = 0;
  std::vector<IAMServiceIDDetail> Items;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"currentPage", &IAMServiceIDsResponse::CurrentPage},
                      Field{"pageSize", &IAMServiceIDsResponse::PageSize},
                      Field{"items", &IAMServiceIDsResponse::Items}};
  }
};

// The body that creates a service ID or an API key: every key is sent, empty or not.
struct IAMServiceAPIKeyRequestSpec {
  std::string Name;
  std::string Description;
  std::string BoundTo;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"name", &IAMServiceAPIKeyRequestSpec::Name},
                      Field{"description", &IAMServiceAPIKeyRequestSpec::Description},
                      Field{"boundTo", &IAMServiceAPIKeyRequestSpec::BoundTo}};
  }
};

// Server-set facts about an API key; it has no iam_id or crn key, unlike the service-ID metadata.
struct IAMServiceAPIKeyMetadata {
  std::string UUID;
  std::string CreatedAt;
  std::string ModifiedAt;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"uuid", &IAMServiceAPIKeyMetadata::UUID},
                      Field{"createdAt", &IAMServiceAPIKeyMetadata::CreatedAt},
                      Field{"modifiedAt", &IAMServiceAPIKeyMetadata::ModifiedAt}};
  }
};

// Format and APIKey carry kOmitEmpty, so when they are empty no format or apiKey key is written,
// while boundTo, name and description always are.
struct IAMServiceAPIKeyEntity {
  std::string BoundTo;
  std::string Name;
  std::string Description;
  std::string Format;
  std::string APIKey;  // the secret: only in the answer to a create, shown once

  static constexpr auto JSONFields() {
    return std::tuple{Field{"boundTo", &IAMServiceAPIKeyEntity::BoundTo},
                      Field{"name", &IAMServiceAPIKeyEntity::Name},
                      Field{"description", &IAMServiceAPIKeyEntity::Description},
                      Field{"format", &IAMServiceAPIKeyEntity::Format, kOmitEmpty},
                      Field{"apiKey", &IAMServiceAPIKeyEntity::APIKey, kOmitEmpty}};
  }
};

// An API key as the service gives it, with the same metadata and entity nesting as
// IAMServiceIDDetail.
struct IAMServiceAPIKeyDetail {
  IAMServiceAPIKeyMetadata Metadata;
  IAMServiceAPIKeyEntity Entity;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"metadata", &IAMServiceAPIKeyDetail::Metadata},
                      Field{"entity", &IAMServiceAPIKeyDetail::Entity}};
  }
};

// One page of the API-key list, shaped like IAMServiceIDsResponse.
struct IAMServiceAPIKeysResponse {
  std::int64_t CurrentPage = 0;
  std::int64_t PageSize = 0;
  std::vector<IAMServiceAPIKeyDetail> Items;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"currentPage", &IAMServiceAPIKeysResponse::CurrentPage},
                      Field{"pageSize", &IAMServiceAPIKeysResponse::PageSize},
                      Field{"items", &IAMServiceAPIKeysResponse::Items}};
  }
};

// A role granted by a policy; only id is always written, so a request can name a role by its CRN
// alone and leave displayName and description out.
struct IAMServicePolicyRole {
  std::string ID;  // a role CRN
  std::string DisplayName;
  std::string Description;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"id", &IAMServicePolicyRole::ID},
                      Field{"displayName", &IAMServicePolicyRole::DisplayName, kOmitEmpty},
                      Field{"description", &IAMServicePolicyRole::Description, kOmitEmpty}};
  }
};

// Where a policy applies: namespaceId and serviceName are always written, the other four only when
// set; NamespaceID "n", ServiceName "s" and the rest empty give
// {"namespaceId":"n","serviceName":"s"}.
struct IAMServicePolicyResource {
  std::string NamespaceID;
  std::string ServiceName;
  std::string Region;
  std::string ServiceInstance;
  std::string ResourceType;
  std::string Resource;

  static constexpr auto JSONFields() {
    return std::tuple{
        Field{"namespaceId", &IAMServicePolicyResource::NamespaceID},
        Field{"serviceName", &IAMServicePolicyResource::ServiceName},
        Field{"region", &IAMServicePolicyResource::Region, kOmitEmpty},
        Field{"serviceInstance", &IAMServicePolicyResource::ServiceInstance, kOmitEmpty},
        Field{"resourceType", &IAMServicePolicyResource::ResourceType, kOmitEmpty},
        Field{"resource", &IAMServicePolicyResource::Resource, kOmitEmpty}};
  }
};

// A policy as listed: its id with the roles it grants and the resources they apply to.
struct IAMServicePolicy {
  std::string ID;
  std::vector<IAMServicePolicyRole> Roles;
  std::vector<IAMServicePolicyResource> Resources;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"id", &IAMServicePolicy::ID}, Field{"roles", &IAMServicePolicy::Roles},
                      Field{"resources", &IAMServicePolicy::Resources}};
  }
};

// The list answer, whose policies sit under a single policies key.
struct IAMServicePoliciesResponse {
  std::vector<IAMServicePolicy> Policies;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"policies", &IAMServicePoliciesResponse::Policies}};
  }
};

// The body that creates a policy.
struct IAMServicePolicyRequestSpec {
  // The same roles and resources as IAMServicePolicy but without an id key, so a create body
  // carries only these two lists.
  std::vector<IAMServicePolicyRole> Roles;
  std::vector<IAMServicePolicyResource> Resources;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"roles", &IAMServicePolicyRequestSpec::Roles},
                      Field{"resources", &IAMServicePolicyRequestSpec::Resources}};
  }
};

// One team of the identity management service's list.
struct Team {
  // Both keys are always written; teamId is camelCase like the other keys of these services.
  std::string TeamID;
  std::string Name;

  static constexpr auto JSONFields() {
    return std::tuple{Field{"teamId", &Team::TeamID}, Field{"name", &Team::Name}};
  }
};

// A resource added to a team: every key is sent, empty or not.
struct TeamResource {
  std::string ServiceName;
  std::string Region;
  std::string NamespaceID;
  std::string ServiceInstance;
  std::string ResourceType;
  std::string Resource;

  // Unlike IAMServicePolicyResource, none of these keys is omitted, so an empty Region is sent as
  // "region":"".
  static constexpr auto JSONFields() {
    return std::tuple{Field{"serviceName", &TeamResource::ServiceName},
                      Field{"region", &TeamResource::Region},
                      Field{"namespaceId", &TeamResource::NamespaceID},
                      Field{"serviceInstance", &TeamResource::ServiceInstance},
                      Field{"resourceType", &TeamResource::ResourceType},
                      Field{"resource", &TeamResource::Resource}};
  }
};

}  // namespace orvel::models
