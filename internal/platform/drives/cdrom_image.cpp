#include "platform/drives/cdrom_image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "common/ascii_case.h"
#include "platform/drives/block_source.h"
#include "platform/drives/byte_cursor.h"
#include "platform/drives/fat_names.h"
#include "platform/drives/iso9660_directory.h"

namespace katalox::platform {
namespace {

constexpr std::uint64_t kBlock = kIsoBlock;
constexpr std::uint64_t kPrimaryAt = kCdRomDescriptorsAt;
// No directory of a real disc comes near this; a larger one is a damaged record, never read
// whole.
constexpr std::uint64_t kLargestDirectory = 4u << 20;

// The primary volume descriptor's fields.
namespace pvd {
constexpr std::size_t kType = 0, kIdentifier = 1, kVersion = 6;
constexpr std::uint8_t kPrimary = 1;
constexpr std::string_view kStandard = "CD001";
constexpr std::size_t kVolumeId = 40, kVolumeIdLength = 11;  // as much as a label holds
constexpr std::size_t kBlockSize = 128, kRootRecord = 156;
// The creation date: 16 digits, then the zone in 15-minute steps from UTC.
constexpr std::size_t kCreationZone = 813 + 16;
}  // namespace pvd

using Descriptor = std::array<std::uint8_t, kBlock>;

bool ReadFully(int fd, std::uint64_t offset, std::span<std::uint8_t> out) {
  std::size_t got = 0;
  return ReadFromFile(fd, offset, out, got) == 0 && got == out.size();
}

// A directory's place: its first block and its bytes.
struct Extent {
  std::uint64_t block = 0;
  std::uint64_t size = 0;
};

bool ExtentInside(const Extent& e, std::uint64_t file_size) {
  return e.size <= kLargestDirectory && e.block <= file_size / kBlock &&
         e.block * kBlock + e.size <= file_size;
}

// "README.TXT;1" -> "README  TXT": the version and a bare trailing dot dropped, upper-case,
// each part cut to its width.
Name11 ShortName(std::string_view name) {
  name = name.substr(0, name.find(';'));
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  const std::size_t dot = name.rfind('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  Name11 out;
  out.fill(' ');
  const auto put = [&](std::string_view part, std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < part.size() && i < width; ++i) {
      out[at + i] = static_cast<std::uint8_t>(ToUpperAscii(part[i]));
    }
  };
  put(base, 0, 8);
  put(ext, 8, 3);
  return out;
}

Name11 DotName(std::size_t dots) {
  Name11 out;
  out.fill(' ');
  for (std::size_t i = 0; i < dots; ++i) out[i] = '.';
  return out;
}

bool IsDot(const IsoEntry& e) {
  return e.name == "." || e.name == "..";
}

struct Volume {
  int fd = -1;
  std::uint64_t file_size = 0;
  std::uint8_t zone = 0;  // the disc's, as its creation date gives it
};

// Reads the image's first volume descriptor: whether it is a sound primary one, with
// 2048-byte blocks and a root directory inside the file.
bool ReadSoundPrimary(int fd, std::uint64_t file_size, Descriptor& pvd, Extent& root) {
  if (file_size < kPrimaryAt + kBlock || !ReadFully(fd, kPrimaryAt, pvd)) return false;
  if (pvd[pvd::kType] != pvd::kPrimary || pvd[pvd::kVersion] != 1 ||
      std::memcmp(&pvd[pvd::kIdentifier], pvd::kStandard.data(), pvd::kStandard.size()) != 0)
    return false;
  if (Le16(&pvd[pvd::kBlockSize]) != kBlock) return false;
  const std::uint8_t* record = &pvd[pvd::kRootRecord];
  root = {Le32(record + iso_record::kExtent), Le32(record + iso_record::kDataLength)};
  return record[iso_record::kLength] >= iso_record::kShortest && ExtentInside(root, file_size);
}

// The entries of a directory, or false for a damaged one.
bool ReadDirectory(const Volume& vol, const Extent& where, std::vector<IsoEntry>& entries) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(where.size));
  return ReadFully(vol.fd, where.block * kBlock, bytes) && ReadIsoDirectory(bytes, entries);
}

// The volume identifier's first 11 characters as the label, when it has one and it matches.
int FindLabel(const Descriptor& pvd, const Name11& pattern, std::vector<FoundEntry>& out) {
  Name11 label;
  std::copy_n(&pvd[pvd::kVolumeId], pvd::kVolumeIdLength, label.begin());
  if (label[0] == ' ' || label[0] == 0 || !MatchName11(pattern, label.data())) return kFileNotFound;
  std::replace(label.begin(), label.end(), std::uint8_t{0}, std::uint8_t{' '});
  FoundEntry& f = out.emplace_back();
  FormatName11(label.data(), true, f.name);
  f.attr = kAttrVolume;
  return kFound;
}

// Walks down by short names from the root, the first of path; ".." never above it.  0, 3
// for a missing directory, 31 for a damaged one.
int WalkTo(const Volume& vol, const std::vector<std::string_view>& components,
           std::vector<Extent>& path) {
  std::vector<IsoEntry> entries;
  for (std::string_view component : components) {
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (path.size() > 1) path.pop_back();
      continue;
    }
    if (!ReadDirectory(vol, path.back(), entries)) return kGeneralFailure;
    const Name11 wanted = PatternToName11(component);
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const IsoEntry& e) {
      return e.directory && !IsDot(e) && ShortName(e.name) == wanted;
    });
    if (found == entries.end()) return kPathNotFound;
    const Extent below{found->extent, found->size};
    if (!ExtentInside(below, vol.file_size)) return kGeneralFailure;
    path.push_back(below);
  }
  return kFound;
}

// The entries of the directory the walk reached that match the pattern and attribute.
int ListDirectory(const Volume& vol, const std::vector<Extent>& path, const Name11& pattern,
                  int attr, std::vector<FoundEntry>& out) {
  std::vector<IsoEntry> entries;
  if (!ReadDirectory(vol, path.back(), entries)) return kGeneralFailure;
  const bool every_name = MatchesEveryName(pattern);
  for (const IsoEntry& e : entries) {
    Name11 short_name;
    std::uint64_t node = e.extent;
    if (IsDot(e)) {
      if (path.size() == 1) continue;  // the root has no dot entries on the old system
      const bool parent = e.name == "..";
      short_name = DotName(parent ? 2 : 1);
      node = parent ? path[path.size() - 2].block : path.back().block;
    } else {
      short_name = ShortName(e.name);
    }
    const std::uint8_t entry_attr = e.directory ? kAttrDirectory : kAttrReadOnly;
    if (!AttributeMatches(attr, entry_attr)) continue;
    if (!every_name && !MatchName11(pattern, short_name.data())) continue;
    FoundEntry& f = out.emplace_back();
    FormatName11(short_name.data(), false, f.name);
    f.attr = entry_attr;
    f.size =
        e.directory ? 0 : static_cast<std::uint32_t>(std::min<std::uint64_t>(e.size, UINT32_MAX));
    f.node = e.directory ? node : 0;
    f.undated = !PackIsoDate(e.recorded, vol.zone, f.date, f.time);
  }
  return out.empty() ? kFileNotFound : kFound;
}

}  // namespace

int SearchCdRomImage(int fd, std::uint64_t file_size,
                     const std::vector<std::string_view>& components, std::string_view name_pattern,
                     int attr, std::vector<FoundEntry>& out) {
  out.clear();
  Descriptor pvd{};
  Extent root;
  if (!ReadSoundPrimary(fd, file_size, pvd, root)) return kGeneralFailure;
  const Name11 pattern = PatternToName11(name_pattern);
  if (LabelSearch(attr)) return FindLabel(pvd, pattern, out);
  const Volume vol{fd, file_size, pvd[pvd::kCreationZone]};
  std::vector<Extent> path{root};
  if (const int rc = WalkTo(vol, components, path); rc != kFound) return rc;
  return ListDirectory(vol, path, pattern, attr, out);
}

}  // namespace katalox::platform
