#include "platform/drives/cdrom_image.h"

#include <cdio/iso9660.h>
#include <cdio/logging.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "platform/drives/block_source.h"
#include "platform/drives/byte_cursor.h"
#include "platform/drives/fat_names.h"

namespace katalox::platform {
namespace {

constexpr std::uint64_t kBlock = 2048;
constexpr std::uint64_t kPrimaryAt = kCdRomDescriptorsAt;
// No directory of a real disc comes near this; a larger one is a damaged record, which the
// library would allocate and read whole.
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

// A directory record's fields.
namespace record {
constexpr std::size_t kLength = 0, kExtent = 2, kDataLength = 10;
constexpr std::size_t kShortest = 34;
}  // namespace record

bool ReadFully(int fd, std::uint64_t offset, std::span<std::uint8_t> out) {
  std::size_t got = 0;
  return ReadFromFile(fd, offset, out, got) == 0 && got == out.size();
}

bool ExtentInside(std::uint64_t lsn, std::uint64_t size, std::uint64_t file_size) {
  return size <= kLargestDirectory && lsn <= file_size / kBlock && lsn * kBlock + size <= file_size;
}

extern "C" void QuietLog(cdio_log_level_t, const char*) {}

struct IsoCloser {
  void operator()(iso9660_t* iso) const { iso9660_close(iso); }
};
struct ListFreer {
  void operator()(CdioList_t* list) const { iso9660_filelist_free(list); }
};
using Iso = std::unique_ptr<iso9660_t, IsoCloser>;
using List = std::unique_ptr<CdioList_t, ListFreer>;

// "README.TXT;1" -> "README  TXT": the version and a bare trailing dot dropped, upper-case,
// each part cut to its width.
Name11 ShortName(const char* iso_name) {
  std::string_view name(iso_name);
  name = name.substr(0, name.find(';'));
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  const std::size_t dot = name.rfind('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  Name11 out;
  out.fill(' ');
  const auto put = [&](std::string_view part, std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < part.size() && i < width; ++i) {
      char c = part[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      out[at + i] = static_cast<std::uint8_t>(c);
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

bool IsDot(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The library gives the recorded instant in this machine's zone; the disc shows it in the
// zone it was mastered in, which the volume's creation date names (in 15-minute steps).
void PackTime(struct tm local, int mastered_offset, FoundEntry& f) {
  local.tm_isdst = -1;
  const std::time_t instant = std::mktime(&local);
  if (instant == static_cast<std::time_t>(-1)) return;
  const std::time_t shown = instant + static_cast<std::time_t>(mastered_offset) * 15 * 60;
  struct tm t {};
  if (gmtime_r(&shown, &t) == nullptr) return;
  const int year = t.tm_year + 1900;
  if (year < 1980 || year > 2107) return;  // no packed date holds it: left blank
  f.date = static_cast<std::uint16_t>((year - 1980) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
  f.time = static_cast<std::uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
}

struct Volume {
  Iso iso;
  std::uint64_t file_size = 0;
  int mastered_offset = 0;
};

// The entries of the directory at path ("/", "/SUB/"), or nullptr for a damaged one.
List ReadDirectory(const Volume& vol, const std::string& path) {
  return List(iso9660_ifs_readdir(vol.iso.get(), path.c_str()));
}

using Descriptor = std::array<std::uint8_t, kBlock>;

// Reads the image's first volume descriptor: whether it is a sound primary one, 2048-byte
// blocks and a root directory inside the file.  Only such images are handed to the library.
bool ReadSoundPrimary(int fd, std::uint64_t file_size, Descriptor& pvd) {
  if (file_size < kPrimaryAt + kBlock || !ReadFully(fd, kPrimaryAt, pvd)) return false;
  if (pvd[pvd::kType] != pvd::kPrimary || pvd[pvd::kVersion] != 1 ||
      std::memcmp(&pvd[pvd::kIdentifier], pvd::kStandard.data(), pvd::kStandard.size()) != 0)
    return false;
  if (Le16(&pvd[pvd::kBlockSize]) != kBlock) return false;
  const std::uint8_t* root = &pvd[pvd::kRootRecord];
  return root[record::kLength] >= record::kShortest &&
         ExtentInside(Le32(root + record::kExtent), Le32(root + record::kDataLength), file_size);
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

// Where a walk stands: the library's own names of the directories from the root, and the
// first block of each, the root's included.
struct Place {
  std::vector<std::string> path;
  std::vector<std::uint64_t> nodes;
  std::string Where() const {
    std::string where = "/";
    for (const std::string& p : path) where += p + "/";
    return where;
  }
};

// Walks down by short names; ".." never above the root.  0, 3 for a missing directory, 31
// for a damaged one.
int WalkTo(const Volume& vol, const std::vector<std::string_view>& components, Place& place) {
  for (std::string_view component : components) {
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!place.path.empty()) {
        place.path.pop_back();
        place.nodes.pop_back();
      }
      continue;
    }
    List list = ReadDirectory(vol, place.Where());
    if (!list) return kGeneralFailure;
    const Name11 wanted = PatternToName11(component);
    bool found = false;
    for (CdioListNode_t* n = _cdio_list_begin(list.get()); n; n = _cdio_list_node_next(n)) {
      const auto* st = static_cast<const iso9660_stat_t*>(_cdio_list_node_data(n));
      if (st->type != iso9660_stat_s::_STAT_DIR || IsDot(st->filename)) continue;
      const Name11 short_name = ShortName(st->filename);
      if (std::memcmp(short_name.data(), wanted.data(), short_name.size()) != 0) continue;
      if (!ExtentInside(st->lsn, st->size, vol.file_size)) return kGeneralFailure;
      place.path.emplace_back(st->filename);
      place.nodes.push_back(static_cast<std::uint64_t>(st->lsn));
      found = true;
      break;
    }
    if (!found) return kPathNotFound;
  }
  return kFound;
}

// The entries of the directory the walk reached that match the pattern and attribute.
int ListDirectory(const Volume& vol, const Place& place, const Name11& pattern, int attr,
                  std::vector<FoundEntry>& out) {
  List list = ReadDirectory(vol, place.Where());
  if (!list) return kGeneralFailure;
  const bool every_name = MatchesEveryName(pattern);
  for (CdioListNode_t* n = _cdio_list_begin(list.get()); n; n = _cdio_list_node_next(n)) {
    const auto* st = static_cast<const iso9660_stat_t*>(_cdio_list_node_data(n));
    const bool directory = st->type == iso9660_stat_s::_STAT_DIR;
    Name11 short_name;
    std::uint64_t node = static_cast<std::uint64_t>(st->lsn);
    if (IsDot(st->filename)) {
      if (place.path.empty()) continue;  // the root has no dot entries on the old system
      const bool parent = st->filename[1] == '.';
      short_name = DotName(parent ? 2 : 1);
      node = parent ? place.nodes[place.nodes.size() - 2] : place.nodes.back();
    } else {
      short_name = ShortName(st->filename);
    }
    const std::uint8_t entry_attr = directory ? kAttrDirectory : kAttrReadOnly;
    if (!AttributeMatches(attr, entry_attr)) continue;
    if (!every_name && !MatchName11(pattern, short_name.data())) continue;
    FoundEntry& f = out.emplace_back();
    FormatName11(short_name.data(), false, f.name);
    f.attr = entry_attr;
    f.size = directory ? 0 : st->size;
    f.node = directory ? node : 0;
    PackTime(st->tm, vol.mastered_offset, f);
  }
  return out.empty() ? kFileNotFound : kFound;
}

}  // namespace

int SearchCdRomImage(int fd, std::uint64_t file_size,
                     const std::vector<std::string_view>& components, std::string_view name_pattern,
                     int attr, std::vector<FoundEntry>& out) {
  out.clear();
  Descriptor pvd{};
  if (!ReadSoundPrimary(fd, file_size, pvd)) return kGeneralFailure;
  cdio_log_set_handler(QuietLog);
  Volume vol;
  vol.file_size = file_size;
  vol.mastered_offset = static_cast<std::int8_t>(pvd[pvd::kCreationZone]);
  if (vol.mastered_offset < -48 || vol.mastered_offset > 52) vol.mastered_offset = 0;
  const std::string name = NameOfOpenFile(fd);
  vol.iso.reset(iso9660_open_ext(name.c_str(), ISO_EXTENSION_NONE));
  if (!vol.iso) return kGeneralFailure;
  const Name11 pattern = PatternToName11(name_pattern);
  if (LabelSearch(attr)) return FindLabel(pvd, pattern, out);
  Place place;
  place.nodes.push_back(Le32(&pvd[pvd::kRootRecord + record::kExtent]));
  if (const int rc = WalkTo(vol, components, place); rc != kFound) return rc;
  return ListDirectory(vol, place, pattern, attr, out);
}

}  // namespace katalox::platform
