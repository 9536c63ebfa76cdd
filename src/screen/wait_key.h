#pragma once
// Waiting for a key, or on a mouse a left (Enter) or right (Escape) click.

namespace katalox {

struct ScreenServices;

// Leaves the key in ui.boxes.LastKey, upper-cased; an extended key leaves its scan code.
void WaitKey(ScreenServices& ui);

}  // namespace katalox
