#pragma once
// Reading one whole key from the keyboard: an extended key is its 0 and its scan code
// together, so that the scan code cannot come back later as a key of its own.

#include <cstdint>

#include "platform/machine.h"

namespace katalox {

struct WholeKey {
  std::uint8_t code = 0;  // the upper-cased character, or the scan code when extended
  bool extended = false;
};

// Waits for a key on the keyboard (never the mouse).
WholeKey ReadWholeKey(platform::Machine& m);

}  // namespace katalox
