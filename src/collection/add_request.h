#pragma once
// What a katalox --add command line asks for.

#include <optional>
#include <string>
#include <vector>

namespace katalox::collection {

struct AddRequest {
  // IMAGE and DIR as typed: each image one disk, each DIR walked for the images in it; with
  // folder, each DIR is itself one disk, as a drive mapped to a host folder is.
  std::vector<std::string> places;
  bool folder = false;
  // Write the disk number as the volume label on the FAT images.
  bool label = false;
  // The comment of every entry, UTF-8 as typed; without it, each image's file name.
  std::optional<std::string> comment;
};

}  // namespace katalox::collection
