#pragma once
// What katalox --add tells the user: the progress line while it works, the summary at the end.

#include <cstdint>
#include <string>
#include <string_view>

#include "collection/add_outcome.h"

namespace katalox::collection {

struct AddProgress {
  int done = 0;              // images dealt with
  int total = 0;             // images found
  int files = 0;             // files added so far
  std::string_view current;  // the image being read, as shown
};

// "[########------------]  412/1000 images  12360 files  205/s  games/DISK0413.IMG"
std::string ProgressText(const AddProgress& progress, std::int64_t elapsed_ms);

// The summary: what was added, under which disk numbers, and one line for each place
// skipped, with its reason.
std::string SummaryText(const AddOutcome& outcome);

}  // namespace katalox::collection
