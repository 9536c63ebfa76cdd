#pragma once
// What one katalox --add run did, for its summary and its exit status.

#include <cstdint>
#include <string>
#include <vector>

#include "collection/image_search.h"

namespace katalox::collection {

// 0 every image was added, 1 some were not (skipped, or the catalogue filled up), 2 the run
// could not save anything: the catalogue could not be read, locked or written, or the command
// line cannot be used.
inline constexpr int kAddAllAdded = 0;
inline constexpr int kAddSomeNotAdded = 1;
inline constexpr int kAddNothingSaved = 2;

enum class AddStop {
  kNone,
  kCatalogueFull,     // the next disk's files would not all fit
  kNumbersExhausted,  // disk number 32767 is given out already
};

struct AddOutcome {
  std::string catalogue;  // the catalogue's name, as the summary names it
  bool new_catalogue = false;
  int disks = 0;
  int files = 0;
  std::int16_t first_disk = 0;
  std::int16_t last_disk = 0;
  std::vector<SkippedPlace> skipped;
  int other_files = 0;
  // Disks whose scan stopped at the most lines a disk holds.
  std::vector<std::string> cut_short;
  int most_lines = 0;

  AddStop stop = AddStop::kNone;
  std::string stopped_at;  // the image that did not fit
  int stopped_files = 0;   // its files
  int room = 0;            // entries left in the catalogue then
  int capacity = 0;
  int not_added = 0;  // images from stopped_at on

  bool label = false;  // --label
  int labels_written = 0;
  int labels_refused = 0;  // read-only images and folders

  int Status() const {
    return skipped.empty() && stop == AddStop::kNone ? kAddAllAdded : kAddSomeNotAdded;
  }
};

}  // namespace katalox::collection
