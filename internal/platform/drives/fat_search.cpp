/*
 * Searches one directory of a FAT volume, opening the volume afresh on each call. A label search
 * scans the root and ignores the path; other searches resolve the path first, then filter its
 * slots by attribute and by name. Both turn raw 32-byte entries into results through one helper
 * and report an empty result as file not found.
 */
#include "platform/drives/fat_search.h"

#include "platform/drives/fat_names.h"
#include "platform/drives/fat_volume.h"

namespace katalox::platform {
namespace {

void AddFound(const FatVolume& vol, std::vector<FoundEntry>& out, const std::uint8_t* e,
              bool label) {
  FoundEntry& f = out.emplace_back();
  f.node = EntryCluster(vol, e);
  FormatName11(e, label, f.name);
  f.attr = e[11];
  f.time = static_cast<std::uint16_t>(e[22] | e[23] << 8);
  f.date = static_cast<std::uint16_t>(e[24] | e[25] << 8);
  f.size = static_cast<std::uint32_t>(e[28]) | static_cast<std::uint32_t>(e[29]) << 8 |
           static_cast<std::uint32_t>(e[30]) << 16 | static_cast<std::uint32_t>(e[31]) << 24;
}

}  // namespace

int SearchFatVolume(const BlockSource& src, const std::vector<std::string_view>& components,
                    std::string_view name_pattern, int attr, std::vector<FoundEntry>& out) {
  out.clear();
  FatVolume vol;
  if (const int rc = OpenFatVolume(src, vol); rc != kFound) return rc;
  const Name11 pattern = PatternToName11(name_pattern);
  FatDirectory dir;
  if (LabelSearch(attr)) {
    // The label lives in the root, whatever directory the pattern names.
    if (const int rc = ReadFatDirectory(vol, 0, dir); rc != kFound) return rc;
    // The first live label decides: if it fails the pattern, later ones are not tried.
    for (std::size_t i = 0; i < SlotCount(dir); ++i) {
      const std::uint8_t* e = Slot(dir, i);
      if (e[0] == 0) break;
      if (!LiveEntry(e) || !(e[11] & kAttrVolume)) continue;
      if (MatchName11(pattern, e)) AddFound(vol, out, e, true);
      break;
    }
    return out.empty() ? kFileNotFound : kFound;
  }
  if (const int rc = ResolveFatPath(vol, components, dir); rc != kFound) return rc;
  const bool every_name = MatchesEveryName(pattern);
  out.reserve(SlotCount(dir));
  for (std::size_t i = 0; i < SlotCount(dir); ++i) {
    const std::uint8_t* e = Slot(dir, i);
    if (e[0] == 0) break;
    // With attr 10h, directories pass along with plain files, but an entry with the hidden bit 02h
    // is still dropped.
    if (!LiveEntry(e) || !AttributeMatches(attr, e[11])) continue;
    if (!every_name && !MatchName11(pattern, e)) continue;
    AddFound(vol, out, e, (e[11] & kAttrVolume) != 0);
  }
  return out.empty() ? kFileNotFound : kFound;
}

}  // namespace katalox::platform
