#pragma once
// The status line on the bottom row: the entry count, the active drive and the mouse.

namespace katalox {

struct ScreenServices;

// Redraws the status line with the caller's count and drive; the status line is left as the
// current window.
void DrawStatusLine(ScreenServices& ui, int entry_count, char active_drive);

}  // namespace katalox
