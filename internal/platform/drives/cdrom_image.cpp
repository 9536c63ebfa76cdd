#include "platform/drives/cdrom_image.h"

#include <cdio/iso9660.h>
#include <cdio/logging.h>

#include <array>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "common/ascii_case.h"
#include "platform/drives/block_source.h"
#include "platform/drives/fat_names.h"

namespace katalox::platform {
namespace {

constexpr std::uint64_t kBlock = 2048;
constexpr std::uint64_t kPrimaryAt = kCdRomDescriptorsAt;
// No directory of a real disc comes near this; a larger one is a damaged record, which the
// library would allocate and read whole.
constexpr std::uint64_t kLargestDirectory = 4u << 20;

std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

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
  Name11 label{};
};

// The entries of the directory at path ("/", "/SUB/"), or nullptr for a damaged one.
List ReadDirectory(const Volume& vol, const std::string& path) {
  return List(iso9660_ifs_readdir(vol.iso.get(), path.c_str()));
}

// Reads the image's first volume descriptor into pvd: whether it is a sound primary one,
// 2048-byte blocks and a root directory inside the file.  Only such images are handed to the
// library.
bool ReadSoundPrimary(int fd, std::uint64_t file_size, std::array<std::uint8_t, kBlock>& pvd) {
  if (file_size < kPrimaryAt + kBlock || !ReadFully(fd, kPrimaryAt, pvd)) return false;
  if (pvd[0] != 1 || std::memcmp(&pvd[1], "CD001", 5) != 0 || pvd[6] != 1) return false;
  if ((pvd[128] | pvd[129] << 8) != kBlock) return false;
  const std::uint8_t* root = &pvd[156];
  return root[0] >= 34 && ExtentInside(Le32(root + 2), Le32(root + 10), file_size);
}

}  // namespace

int SearchCdRomImage(int fd, std::uint64_t file_size,
                     const std::vector<std::string_view>& components, std::string_view name_pattern,
                     int attr, std::vector<FoundEntry>& out) {
  out.clear();
  std::array<std::uint8_t, kBlock> pvd{};
  if (!ReadSoundPrimary(fd, file_size, pvd)) return kGeneralFailure;
  cdio_log_set_handler(QuietLog);
  Volume vol;
  vol.file_size = file_size;
  vol.mastered_offset = static_cast<std::int8_t>(pvd[813 + 16]);
  if (vol.mastered_offset < -48 || vol.mastered_offset > 52) vol.mastered_offset = 0;
  const std::string name = NameOfOpenFile(fd);
  vol.iso.reset(iso9660_open_ext(name.c_str(), ISO_EXTENSION_NONE));
  if (!vol.iso) return kGeneralFailure;
  const Name11 pattern = PatternToName11(name_pattern);

  if (LabelSearch(attr)) {
    Name11 label;
    label.fill(' ');
    for (std::size_t i = 0; i < label.size(); ++i) label[i] = pvd[40 + i];
    if (label[0] == ' ' || label[0] == 0 || !MatchName11(pattern, label.data()))
      return kFileNotFound;
    for (auto& c : label)
      if (c == 0) c = ' ';
    FoundEntry& f = out.emplace_back();
    FormatName11(label.data(), true, f.name);
    f.attr = kAttrVolume;
    return kFound;
  }

  // Walk down by short names, keeping the library's own names for its paths.
  std::vector<std::string> path;
  std::vector<std::uint64_t> nodes{Le32(&pvd[156 + 2])};
  for (std::string_view component : components) {
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!path.empty()) {
        path.pop_back();
        nodes.pop_back();
      }
      continue;
    }
    std::string where = "/";
    for (const std::string& p : path) where += p + "/";
    List list = ReadDirectory(vol, where);
    if (!list) return kGeneralFailure;
    const Name11 wanted = PatternToName11(component);
    bool found = false;
    for (CdioListNode_t* n = _cdio_list_begin(list.get()); n; n = _cdio_list_node_next(n)) {
      const auto* st = static_cast<const iso9660_stat_t*>(_cdio_list_node_data(n));
      if (st->type != iso9660_stat_s::_STAT_DIR || IsDot(st->filename)) continue;
      const Name11 short_name = ShortName(st->filename);
      if (std::memcmp(short_name.data(), wanted.data(), short_name.size()) != 0) continue;
      if (!ExtentInside(st->lsn, st->size, vol.file_size)) return kGeneralFailure;
      path.emplace_back(st->filename);
      nodes.push_back(static_cast<std::uint64_t>(st->lsn));
      found = true;
      break;
    }
    if (!found) return kPathNotFound;
  }

  std::string where = "/";
  for (const std::string& p : path) where += p + "/";
  List list = ReadDirectory(vol, where);
  if (!list) return kGeneralFailure;
  const bool every_name = MatchesEveryName(pattern);
  for (CdioListNode_t* n = _cdio_list_begin(list.get()); n; n = _cdio_list_node_next(n)) {
    const auto* st = static_cast<const iso9660_stat_t*>(_cdio_list_node_data(n));
    const bool directory = st->type == iso9660_stat_s::_STAT_DIR;
    Name11 short_name;
    std::uint64_t node = static_cast<std::uint64_t>(st->lsn);
    if (IsDot(st->filename)) {
      if (path.empty()) continue;  // the root has no dot entries on the old system
      const bool parent = st->filename[1] == '.';
      short_name = DotName(parent ? 2 : 1);
      node = parent ? nodes[nodes.size() - 2] : nodes.back();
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

}  // namespace katalox::platform
