/*
 * Converts with localtime_r, taking the zone offset from the tm_gmtoff it fills.
 */
#include "sdk/platform/local_time.h"

namespace sdk::platform {

LocalTime ToLocalTime(std::time_t t) {
  LocalTime local{};
  localtime_r(&t, &local.fields);
  local.utcOffsetSeconds = local.fields.tm_gmtoff;
  return local;
}

}  // namespace sdk::platform
