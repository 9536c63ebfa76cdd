#pragma once
// Reading one input on the browse list: a key, or a click on the list, its arrow marks or
// the key help, turned into the key it stands for.

#include <cstdint>

namespace katalox {

struct BrowseScreen;

struct BrowseKey {
  std::uint8_t code = 0;  // the character, or the scan code when extended
  bool extended = false;  // to be dispatched as an extended (cursor-block) key
  bool clicked = false;   // made by a click, not typed
};

// Also leaves the key in LastKey.  A click beside an entry row moves the cursor there
// first and stands for Enter; a key waiting after a click replaces it.
BrowseKey ReadBrowseInput(BrowseScreen& b);

}  // namespace katalox
