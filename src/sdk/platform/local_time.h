// Calendar time in the user's time zone, which each platform finds its own way
// (local_time_posix.cpp, local_time_windows.cpp).
#pragma once

#include <ctime>

namespace sdk::platform {

struct LocalTime {
  std::tm fields;
  long utcOffsetSeconds;  // east of UTC positive
};

LocalTime ToLocalTime(std::time_t t);

}  // namespace sdk::platform
