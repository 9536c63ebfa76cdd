/*
 * Turns the places of a command line into a list of images to read and a list of places passed
 * over, each with its reason. Place sorts out what a place is: a file or device goes to Consider,
 * which tells it by content through drive A, and a folder goes to Walk, which calls Consider for
 * its files and itself for its folders. With folders set, each place is itself one disk and
 * nothing is walked. One Search serves all places, so repeats are noticed across them.
 */
#include "collection/image_search.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "collection/host_names.h"
#include "platform/folder_listing.h"

namespace katalox::collection {

namespace {

using platform::DriveContents;
using platform::PlaceKind;
using FileId = std::pair<std::uint64_t, std::uint64_t>;

std::string_view KindName(DriveContents contents) {
  switch (contents) {
    case DriveContents::kFat:
      return "FAT image";
    case DriveContents::kArchival:
      return "archival image";
    case DriveContents::kCdRom:
      return "CD-ROM image";
    case DriveContents::kHostFolder:
      return "folder";
    case DriveContents::kUnknown:
      break;
  }
  return "file";
}

struct Search {
  platform::Machine& m;
  ImageSearch out;
  // Keyed by device and node, not by path, so a hard link or a second spelling of a path counts as
  // the same image.
  std::map<FileId, std::string> images_seen;  // with where it was met first
  std::map<FileId, bool> folders_seen;

  void Skip(const std::string& shown, std::string reason) {
    // The number of images found so far fixes the place in the order: a skip after two images gets
    // 2.
    out.skipped.push_back({shown, std::move(reason), out.images.size()});
  }

  bool FirstTime(const platform::PlaceInfo& info, const std::string& shown) {
    // emplace leaves an existing entry alone, so a repeat is told with the place where the image
    // was first met.
    const auto [at, fresh] = images_seen.emplace(FileId{info.device, info.node}, shown);
    if (!fresh) Skip(shown, "the same image as " + at->second);
    return fresh;
  }

  // A file or device: an image when its content is one katalox reads.
  void Consider(const std::filesystem::path& path, const platform::PlaceInfo& info,
                const std::string& shown, bool in_folder) {
    // The drive's setting is replaced for each file and not put back, so after the search it still
    // names the last file considered.
    m.config.drives[kImageDrive - 'A'] = path.string();
    DriveContents contents = DriveContents::kUnknown;
    const platform::DiskFault fault = platform::IdentifyDriveContents(m, kImageDrive, contents);
    // A stray file in a folder is only counted, but one the user named gets a reason.
    if (fault == platform::DiskFault::kNone && contents == DriveContents::kUnknown) {
      if (in_folder) {
        ++out.other_files;
      } else {
        Skip(shown, "not a disk image katalox can read");
      }
      return;
    }
    if (fault != platform::DiskFault::kNone) {
      Skip(shown, FaultReason(fault, contents));
      return;
    }
    // Asked only once the content is known to be readable, so "the same image as" names a place
    // that is in the images.
    if (!FirstTime(info, shown)) return;
    out.images.push_back({shown, path, path.filename().string(), contents});
  }

  void Walk(const std::filesystem::path& folder, const std::string& shown) {
    std::vector<platform::FolderEntry> entries;
    if (const int e = platform::ListFolder(folder, entries); e != 0) {
      Skip(shown, std::string("the folder cannot be read: ") + std::strerror(e));
      return;
    }
    // This order also decides which of two links to one image is kept: the first met.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return NaturalLess(a.name, b.name); });
    for (const platform::FolderEntry& entry : entries) {
      // Built from the place as typed, apart from the real path: "disks" holding a/x.img shows as
      // "disks/a/x.img".
      const std::string below = (std::filesystem::path(shown) / entry.name).string();
      const platform::PlaceInfo& info = entry.info;
      if (info.kind == PlaceKind::kFile) {
        // No test of info.link here, as there is for folders: a link to a file is considered like
        // the file.
        Consider(folder / entry.name, info, below, true);
      } else if (info.kind == PlaceKind::kFolder && !info.link &&
                 folders_seen.emplace(FileId{info.device, info.node}, true).second) {
        // A bind mount can lead back up: each folder is walked once.
        Walk(folder / entry.name, below);
      }
      // Devices, pipes and sockets in a folder are no images; links lead into no folder.
    }
  }

  void Place(const std::string& place, const std::filesystem::path& current_dir, bool folders) {
    // An absolute place replaces current_dir altogether, by the rule of the path's "/".
    const std::filesystem::path path = current_dir / place;
    const platform::PlaceInfo info = platform::LookAt(path);
    if (info.kind == PlaceKind::kMissing) {
      Skip(place, info.error != 0 ? std::strerror(info.error)
                  : folders       ? "no such folder"
                                  : "no such file or folder");
      return;
    }
    if (folders) {
      if (info.kind != PlaceKind::kFolder) {
        Skip(place, "not a folder");
      } else if (FirstTime(info, place)) {
        out.images.push_back({place, path, FolderName(path), DriveContents::kHostFolder});
      }
      return;
    }
    switch (info.kind) {
      case PlaceKind::kFile:
      case PlaceKind::kDevice:
        Consider(path, info, place, false);
        break;
      case PlaceKind::kFolder: {
        // Walk reports nothing back, so the counts before and after tell whether it found or
        // skipped anything. Other files do not count: a folder of text files alone still gets a
        // reason.
        const std::size_t images = out.images.size();
        const std::size_t skipped = out.skipped.size();
        // The result is ignored: a folder given as a place is walked even if met before, and its
        // images are then skipped as repeats. The mark keeps later walks of other places from
        // entering it again.
        folders_seen.emplace(FileId{info.device, info.node}, true);
        Walk(path, place);
        if (out.images.size() == images && out.skipped.size() == skipped)
          Skip(place, "no disk images katalox can read in it");
        break;
      }
      default:
        Skip(place, "not a file or folder");
        break;
    }
  }

  // "." and "dir/" have a name too: the folder's own.
  static std::string FolderName(const std::filesystem::path& path) {
    // Normalising "/home/u/." gives "/home/u/", which has no last part, so the parent step drops
    // the slash and the name is "u".
    std::filesystem::path plain = path.lexically_normal();
    if (!plain.has_filename()) plain = plain.parent_path();
    return plain.filename().string();
  }
};

}  // namespace

// contents matters only for the damage faults: kDamagedImage with kUnknown gives "a damaged file".
std::string FaultReason(platform::DiskFault fault, DriveContents contents) {
  using platform::DiskFault;
  switch (fault) {
    case DiskFault::kNoPermission:
      return "may not be read: permission denied";
    case DiskFault::kReadFault:
      return "cannot be read: a read error";
    case DiskFault::kNotDos:
      return "holds no FAT file system";
    case DiskFault::kUnknownFormat:
      return "not a disk image katalox can read";
    case DiskFault::kDamagedImage:
    case DiskFault::kDamagedDiskette:
    case DiskFault::kPathNotFound:
      return "a damaged " + std::string(KindName(contents));
    case DiskFault::kNoImageModule:
      return "needs the archival image module, which is not installed";
    case DiskFault::kImageModuleUnusable:
      return "needs the archival image module, which cannot be loaded";
    case DiskFault::kNone:
    case DiskFault::kNoSuchDrive:
    case DiskFault::kNoSuchPlace:
    case DiskFault::kNotReady:
      break;
  }
  return "cannot be opened";
}

ImageSearch FindImages(platform::Machine& m, const std::vector<std::string>& places, bool folders,
                       const std::filesystem::path& current_dir) {
  Search search{m, {}, {}, {}};
  for (const std::string& place : places) search.Place(place, current_dir, folders);
  // A member is not moved out by a plain return, so the move is spelled out to spare copying both
  // lists.
  return std::move(search.out);
}

}  // namespace katalox::collection
