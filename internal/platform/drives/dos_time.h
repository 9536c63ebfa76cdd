#pragma once
// Packed date and time as the old directory entries hold them.

#include <cstdint>
#include <ctime>

namespace katalox::platform {

struct PackedTime {
  std::uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
  std::uint16_t time = 0;  // hours << 11 | minutes << 5 | seconds / 2
};

// Local time of t, clamped to 1980-01-01 00:00:00 .. 2107-12-31 23:59:58.
PackedTime PackLocalTime(std::time_t t);

}  // namespace katalox::platform
