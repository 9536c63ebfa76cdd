/*
 * Tests two double-step patterns over all tracks with sectors in one pass, and falls back to a
 * single step.
 */
#include "platform/drives/track_stepping.h"

#include <algorithm>

namespace katalox::platform {

Stepping SteppingOf(std::span<const TrackIds> tracks) {
  bool halved = true, even = true, beyond_first = false;
  unsigned last = 0;
  bool any = false;
  for (const TrackIds& t : tracks) {
    if (t.sectors == 0) continue;
    any = true;
    last = std::max<unsigned>(last, t.cylinder);
    // Cylinder 0 alone fits both patterns, so it proves nothing about the step.
    beyond_first = beyond_first || t.cylinder >= 2;
    halved = halved && t.id_cylinder == t.cylinder / 2;
    even = even && t.cylinder % 2 == 0 && t.id_cylinder == t.cylinder;
  }
  if (!any) return {};
  // A last track of 78 or 79 gives 40 cylinders.
  if (beyond_first && halved) return {2, false, last / 2 + 1};
  if (beyond_first && even) return {2, true, last / 2 + 1};
  return {1, false, last + 1};
}

}  // namespace katalox::platform
