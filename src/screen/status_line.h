#pragma once
// The status line on the bottom row: the entry count, the active drive and the mouse.

namespace katalox {

struct Program;

// Redraws the status line; the status line is left as the current window.
void DrawStatusLine(Program& p);

}  // namespace katalox
