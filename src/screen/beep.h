#pragma once
// The short warning sound.

namespace katalox {

struct Program;

void Beep(Program& p);

}  // namespace katalox
