#include "sdk/platform/local_time.h"

namespace sdk::platform {

LocalTime ToLocalTime(std::time_t t) {
  LocalTime local{};
  localtime_s(&local.fields, &t);
  // The local fields read as if they were UTC are ahead of `t` by the zone's offset.
  std::tm asUtc = local.fields;
  local.utcOffsetSeconds = static_cast<long>(_mkgmtime(&asUtc) - t);
  return local;
}

}  // namespace sdk::platform
