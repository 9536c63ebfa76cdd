#pragma once
// An ISO 9660 directory read from its own records: the primary tree's names, whatever Rock
// Ridge or Joliet add beside them; a file recorded in several sections as the one file; and
// the recording dates as the disc shows them.  Pure.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace katalox::platform {

// A directory record's fields.
namespace iso_record {
inline constexpr std::size_t kLength = 0, kExtent = 2, kDataLength = 10, kRecorded = 18;
inline constexpr std::size_t kFlags = 25, kNameLength = 32, kName = 33;
inline constexpr std::size_t kShortest = 34;
inline constexpr std::uint8_t kDirectory = 0x02, kMoreSections = 0x80;
}  // namespace iso_record

inline constexpr std::size_t kIsoBlock = 2048;

using IsoDate = std::array<std::uint8_t, 7>;  // years from 1900, month, day, h, m, s, zone

struct IsoEntry {
  std::string name;  // as recorded ("README.TXT;1"), the first two as "." and ".."
  bool directory = false;
  std::uint32_t extent = 0;  // its first block
  std::uint64_t size = 0;    // its sections added up
  IsoDate recorded{};
};

// The entries of a directory's bytes, in their order.  False for a record cut short or
// running past its block, where no record may, and for a directory that does not begin with
// its own record and its parent's.
bool ReadIsoDirectory(std::span<const std::uint8_t> bytes, std::vector<IsoEntry>& out);

// The recording date as shown in the disc's zone (its byte as recorded: 15-minute steps east
// of UTC), packed the disk operating system's way; false for no date, or one outside 1980
// to 2107, which no packed date holds.
bool PackIsoDate(const IsoDate& recorded, std::uint8_t disc_zone, std::uint16_t& date,
                 std::uint16_t& time);

}  // namespace katalox::platform
