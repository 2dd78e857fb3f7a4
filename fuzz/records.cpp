// Response bodies decoded into the records read from servers; the first byte picks the record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plugin/api/public/rc_records.h"
#include "plugin/models/common.h"
#include "plugin/models/config.h"
#include "plugin/models/groups.h"
#include "plugin/models/topics.h"
#include "sdk/json/record.h"

namespace {

template <class T>
void Decode(std::string_view body) {
  (void)sdk::json::Decode<T>(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  using namespace orvel;
  switch (data[0] % 9) {
    case 0:
      return Decode<models::APIError>(body), 0;
    case 1:
      return Decode<models::Topics>(body), 0;
    case 2:
      return Decode<models::TopicDetail>(body), 0;
    case 3:
      return Decode<models::GroupDetail>(body), 0;
    case 4:
      return Decode<models::GroupOffsetResults>(body), 0;
    case 5:
      return Decode<models::ClusterDetail>(body), 0;
    case 6:
      return Decode<std::vector<models::ConfigDetail>>(body), 0;
    case 7:
      return Decode<api::ResourcePage<api::ServiceInstance>>(body), 0;
    default:
      return Decode<api::ResourcePage<api::KeyResource>>(body), 0;
  }
}
