#include "platform/drives/imd_layout.h"

#include <algorithm>
#include <array>

#include "platform/drives/archival_checks.h"
#include "platform/drives/byte_cursor.h"
#include "platform/drives/track_stepping.h"

namespace katalox::platform {
namespace {

constexpr std::uint8_t kCommentEnd = 0x1A;
constexpr std::uint8_t kLastMode = 5;
// The head byte's flags: a cylinder map and a head map follow the sector numbers.
constexpr std::uint8_t kCylinderMap = 0x80, kHeadMap = 0x40, kHeadBits = 0x3F;
constexpr std::uint8_t kLastSizeCode = 6, kSizeTable = 0xFF;
// A sector's status: 0 no data; odd, the data follows; even, one byte fills the sector.  Only
// 1 and 2 are good data; the others mark deleted data or a read error, which a disk
// operating system's read does not give.
constexpr std::uint8_t kNoData = 0, kNormal = 1, kCompressed = 2, kLastStatus = 8;
// 256 cylinders of two sides, each track at most twice (as a double-stepped image holds
// them): more is a damaged file, whose track and sector lists would only fill memory.
constexpr std::size_t kMostTracks = 256 * 2 * 2;

struct Sector {
  std::uint8_t id = 0;
  std::uint32_t size = 0;
  ImdSector place;
};

// One track of the file: its sectors are sectors[first .. first + count).
struct Track {
  TrackIds ids;
  std::size_t first = 0;
};

// The walk over every track: the check, and where each sector lies.
bool ReadTracks(std::span<const std::uint8_t> file, std::vector<Track>& tracks,
                std::vector<Sector>& sectors) {
  const auto comment_end = std::find(file.begin(), file.end(), kCommentEnd);
  if (comment_end == file.end()) return false;
  ByteCursor c(file, static_cast<std::size_t>(comment_end - file.begin()) + 1);
  if (c.AtEnd()) return false;  // not one track
  while (!c.AtEnd()) {
    const std::uint8_t mode = c.U8(), cylinder = c.U8(), head = c.U8(), count = c.U8(),
                       size_code = c.U8();
    if (!c || mode > kLastMode || (head & kHeadBits) > 1 ||
        (size_code > kLastSizeCode && size_code != kSizeTable))
      return false;
    if (tracks.size() == kMostTracks) return false;
    const std::span<const std::uint8_t> numbers = c.Take(count);
    const std::span<const std::uint8_t> cylinder_map =
        head & kCylinderMap ? c.Take(count) : std::span<const std::uint8_t>{};
    if (head & kHeadMap) c.Skip(count);
    const std::span<const std::uint8_t> size_table =
        size_code == kSizeTable ? c.Take(2u * count) : std::span<const std::uint8_t>{};
    if (!c) return false;
    // Without a map, or with one that does not agree, the sectors carry the track's own
    // cylinder number.
    const bool mapped =
        !cylinder_map.empty() && std::all_of(cylinder_map.begin(), cylinder_map.end(),
                                             [&](std::uint8_t n) { return n == cylinder_map[0]; });
    const TrackIds track{cylinder, static_cast<std::uint8_t>(head & 1),
                         mapped ? cylinder_map[0] : cylinder, count};
    tracks.push_back({track, sectors.size()});
    for (std::size_t s = 0; s < count; ++s) {
      const std::uint32_t size =
          size_code == kSizeTable ? Le16(&size_table[2 * s]) : 128u << size_code;
      const std::uint8_t status = c.U8();
      if (!c || !PowerOfTwoSector(size) || status > kLastStatus) return false;
      Sector& sector = sectors.emplace_back(Sector{numbers[s], size, {}});
      if (status == kNoData) continue;
      const std::size_t at = c.Offset();
      c.Skip(status % 2 ? size : 1);
      if (!c) return false;
      if (status == kNormal) sector.place = {static_cast<std::uint32_t>(at), ImdSector::kData};
      if (status == kCompressed) sector.place = {file[at], ImdSector::kFill};
    }
  }
  return true;
}

}  // namespace

bool LayOutImd(std::span<const std::uint8_t> file, ImdLayout& out) {
  out = ImdLayout{};
  std::vector<Track> tracks;
  std::vector<Sector> sectors;
  tracks.reserve(2 * 84);
  sectors.reserve(2 * 84 * 18);
  if (!ReadTracks(file, tracks, sectors)) return false;

  std::vector<TrackIds> ids(tracks.size());
  std::transform(tracks.begin(), tracks.end(), ids.begin(), [](const Track& t) { return t.ids; });
  const Stepping stepping = SteppingOf(ids);
  // Each of the diskette's tracks, the first the image holds for its place (a double-stepped
  // one holds each twice); the geometry from the first, as a controller reading the boot
  // sector sees it.
  std::array<const Track*, 256 * 2> at_place{};
  unsigned heads = 1;
  for (const Track& t : tracks) {
    if (t.ids.sectors == 0 || t.ids.cylinder % stepping.step != 0) continue;
    const Track*& place = at_place[std::size_t{t.ids.cylinder / stepping.step} * 2 + t.ids.head];
    if (place != nullptr) continue;
    place = &t;
    if (t.ids.head == 1) heads = 2;
  }
  const unsigned cylinders = stepping.cylinders;
  const Track* first_track = at_place[0];
  if (first_track == nullptr) return false;
  const auto first_sectors =
      std::span(sectors).subspan(first_track->first, first_track->ids.sectors);
  const auto [lowest, highest] =
      std::minmax_element(first_sectors.begin(), first_sectors.end(),
                          [](const Sector& a, const Sector& b) { return a.id < b.id; });
  const unsigned first_id = lowest->id;
  const unsigned per_track = highest->id - first_id + 1u;
  const std::uint32_t sector_size = lowest->size;
  const std::uint64_t count = std::uint64_t{cylinders} * heads * per_track;
  if (count * sector_size > kLargestArchivalImage) return false;

  out.sector_size = sector_size;
  out.sectors.assign(static_cast<std::size_t>(count), ImdSector{});
  for (unsigned cylinder = 0; cylinder < cylinders; ++cylinder) {
    for (unsigned head = 0; head < heads; ++head) {
      const Track* t = at_place[std::size_t{cylinder} * 2 + head];
      if (t == nullptr) continue;
      const std::size_t track_start = (std::size_t{cylinder} * heads + head) * per_track;
      for (const Sector& s : std::span(sectors).subspan(t->first, t->ids.sectors)) {
        if (s.id < first_id || s.id - first_id >= per_track || s.size != sector_size) continue;
        ImdSector& place = out.sectors[track_start + (s.id - first_id)];
        // A number given twice: the first copy that can be read.
        if (place.kind == ImdSector::kMissing) place = s.place;
      }
    }
  }
  return true;
}

}  // namespace katalox::platform
