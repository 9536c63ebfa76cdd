#pragma once
// The disk images of an --add command line: each IMAGE as it is given, each DIR walked for
// the images in it (its folders too), told by content, in the order of a listing sorted as
// people number things ("disk2" before "disk10").

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk_fault.h"
#include "platform/drive_contents.h"
#include "platform/machine.h"

namespace katalox::collection {

// The drive letter each image is read through: the one the label write knows as drive 1.
inline constexpr char kImageDrive = 'A';

struct FoundImage {
  std::string shown;           // as the user knows it: the place as typed, then the way in
  std::filesystem::path path;  // where it is
  std::string name;            // its own name: the image file's, or the folder's
  platform::DriveContents contents = platform::DriveContents::kUnknown;
};

struct SkippedPlace {
  std::string shown;
  std::string reason;  // "not a disk image katalox can read"
  // Where it stands among the images: after the first `after` of them, so that the places
  // skipped later, when their disks are read, can be told in one order with these.
  std::size_t after = 0;
};

struct ImageSearch {
  std::vector<FoundImage> images;
  std::vector<SkippedPlace> skipped;
  // Files met in the folders that are in no format katalox reads: not images, so not
  // skipped images either.
  int other_files = 0;
};

// places as typed, relative ones from current_dir; with folders, each place is a folder
// that is one disk.  m's drive A is used to tell each file's content.  The same file met
// twice is one image.  Links are followed to files, never into folders (a folder given as a
// place may be one).
ImageSearch FindImages(platform::Machine& m, const std::vector<std::string>& places, bool folders,
                       const std::filesystem::path& current_dir);

// Why a drive holding an image of these contents could not be read: "a damaged FAT image".
std::string FaultReason(platform::DiskFault fault, platform::DriveContents contents);

}  // namespace katalox::collection
