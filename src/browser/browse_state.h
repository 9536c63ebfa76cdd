#pragma once
// What one run of the browse list works on, and the search state that outlives it.

#include <cstdint>

#include "common/short_string.h"

namespace katalox {

inline constexpr std::int16_t kBrowseMode = 1;
inline constexpr std::int16_t kNewEntriesMode = 5;  // any mode above 1 acts like this

// Set afresh by each BrowseCatalog; the form fields keep their texts between the forms of
// one call.
struct BrowseState {
  std::int16_t Mode = kBrowseMode;
  int CurrentIndex = 0;  // catalogue index under the cursor line; 0: none yet
  bool CommentView = false;
  bool LeaveBrowse = false;
  bool MouseExtendedKey = false;  // the last click stands for an extended key

  ShortString<15> DiskField;
  ShortString<15> NameField;
  ShortString<15> ExtField;
  ShortString<15> SizeField;
  ShortString<15> DateField;
  ShortString<15> TimeField;
  ShortString<40> CommentField;
  ShortString<40> EditBuffer;  // typed on the current row since the last Enter
};

// Kept for the whole run; cleared at start-up.
struct SearchState {
  ShortString<15> LastSearchText;  // lower case
  int LastSearchHit = 0;           // an index number only: edits do not move it
};

}  // namespace katalox
