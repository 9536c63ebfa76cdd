#include "platform/drives/iso9660_directory.h"

#include <algorithm>
#include <cstdint>

#include "platform/drives/byte_cursor.h"

namespace katalox::platform {
namespace {

// A zone in 15-minute steps: from 12 hours west to 13 east.
constexpr int kWestmost = -48, kEastmost = 52;

int Zone(std::uint8_t byte) {
  const int zone = static_cast<std::int8_t>(byte);
  return zone < kWestmost || zone > kEastmost ? 0 : zone;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

}  // namespace

bool ReadIsoDirectory(std::span<const std::uint8_t> bytes, std::vector<IsoEntry>& out) {
  using namespace iso_record;
  out.clear();
  // The last entry goes on in the next record: a file recorded in sections, each a record
  // of the same name, all but the last marked.
  bool more_sections = false;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = bytes[at + kLength];
    // The rest of a block that no record fills is zeros.
    if (length == 0) {
      at = (at / kIsoBlock + 1) * kIsoBlock;
      continue;
    }
    const std::size_t block_end = std::min(bytes.size(), (at / kIsoBlock + 1) * kIsoBlock);
    if (length < kShortest || length > block_end - at) return false;
    const std::span<const std::uint8_t> record = bytes.subspan(at, length);
    at += length;
    const std::size_t name_length = record[kNameLength];
    if (kName + name_length > length) return false;
    const std::string name(reinterpret_cast<const char*>(&record[kName]), name_length);
    const std::uint32_t size = Le32(&record[kDataLength]);
    const std::uint8_t flags = record[kFlags];
    if (more_sections && out.back().name == name) {
      out.back().size += size;
    } else {
      IsoEntry& entry = out.emplace_back();
      entry.name = name;
      if (name_length == 1 && (name[0] == 0 || name[0] == 1)) entry.name = name[0] ? ".." : ".";
      entry.directory = (flags & kDirectory) != 0;
      entry.extent = Le32(&record[kExtent]);
      entry.size = size;
      std::copy_n(&record[kRecorded], entry.recorded.size(), entry.recorded.begin());
    }
    more_sections = (flags & kMoreSections) != 0;
  }
  // Every directory begins with the records of itself and of its parent.
  return out.size() >= 2 && out[0].name == "." && out[1].name == "..";
}

bool PackIsoDate(const IsoDate& recorded, std::uint8_t disc_zone, std::uint16_t& date,
                 std::uint16_t& time) {
  date = time = 0;
  const unsigned month = recorded[1], day = recorded[2], hour = recorded[3], minute = recorded[4],
                 second = recorded[5];
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
    return false;
  // The instant, from the zone the record was made in, shown in the disc's zone.
  const std::int64_t utc = DaysFromCivil(1900 + recorded[0], month, day) * 86400 + hour * 3600 +
                           minute * 60 + second - std::int64_t{Zone(recorded[6])} * 15 * 60;
  const std::int64_t shown = utc + std::int64_t{Zone(disc_zone)} * 15 * 60;
  std::int64_t days = shown / 86400, seconds = shown % 86400;
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  std::int64_t year = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days, year, m, d);
  if (year < 1980 || year > 2107) return false;
  date = static_cast<std::uint16_t>((year - 1980) << 9 | m << 5 | d);
  time = static_cast<std::uint16_t>(seconds / 3600 << 11 | seconds % 3600 / 60 << 5 |
                                    seconds % 60 / 2);
  return true;
}

}  // namespace katalox::platform
