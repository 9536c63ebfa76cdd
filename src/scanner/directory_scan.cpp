#include "scanner/directory_scan.h"

#include <cstdint>
#include <set>
#include <utility>

#include "catalog/directory_line.h"
#include "platform/dos_services.h"
#include "platform/machine.h"

namespace katalox {
namespace {

constexpr std::size_t kMaxPath = 127;

// The directories the walk has entered, by device and node.
using Entered = std::set<std::pair<std::uint64_t, std::uint64_t>>;

void Walk(platform::Machine& m, ScanList& list, Settings& s, std::string_view path,
          Entered& entered) {
  const std::string here(path.substr(0, kMaxPath));
  s.AttributeMask = s.IncludeSubdirs == 'Y' ? 55 : 39;
  const std::string pattern = std::string(1, s.ActiveDrive) + here + std::string(s.FileMask.view());

  // A slow medium or a large tree takes a while: the screen keeps up (a resize, the Reading
  // box) between directories.
  platform::PresentThrottled(m);
  platform::SearchRec rec;
  int rc = platform::FindFirst(m, pattern, s.AttributeMask, rec);
  while (rc == platform::kFound && list.ScanCount < ScanCapacity) {
    if (rec.attr & platform::kAttrDirectory) {
      if (rec.name != "." && rec.name != "..") {
        const std::string below = here + rec.name + "\\";
        // A path cut short would name some other directory, or this one again: a
        // subdirectory that does not fit is left out.  On a sound disk one entry leads to
        // each directory; a damaged one may lead to the same directory from many places,
        // level after level, and such a walk would not end in our lifetime: each
        // directory is entered once.
        if (below.size() <= kMaxPath && entered.emplace(rec.device, rec.node).second)
          Walk(m, list, s, below, entered);
      }
    } else {
      ++list.ScanCount;
      MakeDirectoryLine({rec.name, rec.attr, rec.size, rec.date, rec.time, rec.undated},
                        list.ScanLines[static_cast<std::size_t>(list.ScanCount)]);
    }
    rc = platform::FindNext(m, rec);
  }
}

}  // namespace

void ReadDirectoryTree(platform::Machine& m, ScanList& list, Settings& settings,
                       std::string_view path) {
  Entered entered;
  Walk(m, list, settings, path, entered);
}

bool ReadVolumeLabel(platform::Machine& m, char drive, std::string& label) {
  label.clear();
  platform::SearchRec rec;
  const std::string pattern = std::string(1, drive) + ":\\*.*";
  // Any failure, not only "none there", counts as no label: the callers can do no more.
  if (platform::FindFirst(m, pattern, platform::kAttrVolume, rec) != platform::kFound) return false;
  label = rec.name;
  if (const std::size_t dot = label.find('.'); dot != std::string::npos) label.erase(dot, 1);
  return true;
}

}  // namespace katalox
