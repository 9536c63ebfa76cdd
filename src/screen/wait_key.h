#pragma once
// Waiting for a key, or on a mouse a left (Enter) or right (Escape) click.

namespace katalox {

struct Program;

// Leaves the key in p.boxes.LastKey, upper-cased; an extended key leaves its scan code.
void WaitKey(Program& p);

}  // namespace katalox
