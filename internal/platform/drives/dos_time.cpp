/*
 * Packs a time_t into the two 16-bit words of a directory entry, replacing what they cannot hold
 * with a limit of their range.
 */
#include "platform/drives/dos_time.h"

namespace katalox::platform {

PackedTime PackLocalTime(std::time_t t) {
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return {(0 << 9) | (1 << 5) | 1, 0};
  const int year = tm.tm_year + 1900;
  if (year < 1980) return {(1 << 5) | 1, 0};
  if (year > 2107) return {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};
  PackedTime p;
  // 15 March 1994 gives 14 << 9 | 3 << 5 | 15 = 7279.
  p.date = static_cast<std::uint16_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  // A leap second (60) is not representable; it becomes 58.
  const int sec = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  p.time = static_cast<std::uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | sec / 2);
  return p;
}

}  // namespace katalox::platform
