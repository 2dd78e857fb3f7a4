// Response bodies decoded into the records read from servers; the first byte picks the record.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "plugin/api/public/rc_records.h"
#include "plugin/models/cluster.h"
#include "plugin/models/common.h"
#include "plugin/models/connectors.h"
#include "plugin/models/geo.h"
#include "plugin/models/groups.h"
#include "plugin/models/iam.h"
#include "plugin/models/schemas.h"
#include "plugin/models/topics.h"
#include "sdk/json/record.h"

namespace {

using namespace orvel;

// Instantiated once for each record type in the table. The decoded value or error is dropped, so
// only the decoding itself is exercised.
template <class T>
void Decode(std::string_view body) {
  (void)sdk::json::Decode<T>(body);
}

// There are twenty-two entries, picked by the first byte modulo the table size. Since 256 = 22 ×
// 11 + 14, entries 0 to 13 are each reached by twelve byte values and the rest by eleven. Adding
// or reordering entries changes which record a saved input decodes as.
constexpr void (*kDecoders[])(std::string_view) = {
    Decode<models::APIError>,
    Decode<models::Topics>,
    Decode<models::TopicDetail>,
    Decode<models::GroupDetail>,
    Decode<models::GroupOffsetResults>,
    Decode<models::ClusterDetail>,
    Decode<models::BrokerConfigs>,
    Decode<api::ResourcePage<api::ServiceInstance>>,
    Decode<api::ResourcePage<api::KeyResource>>,
    Decode<models::Status>,
    Decode<models::BrokerDetail>,
    Decode<models::EntityConfigs>,
    Decode<models::VeskConnectorConfigResponse>,
    Decode<models::GeoClusterDetail>,
    Decode<models::GeoClusterApiKeyResp>,
    Decode<models::GeoReplicators>,
    Decode<models::IAMServiceIDsResponse>,
    Decode<models::IAMServiceAPIKeysResponse>,
    Decode<models::IAMServicePoliciesResponse>,
    Decode<std::vector<models::Team>>,
    Decode<models::SchemaInfo>,
    Decode<std::vector<models::SchemaListItem>>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no selector byte, so it is skipped.
  if (size == 0) return 0;
  // The body starts after the selector byte. A first byte of 23, for example, picks entry 1,
  // models::Topics.
  std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  kDecoders[data[0] % std::size(kDecoders)](body);
  return 0;
}
