#pragma once
// The print menu: the four column reports, the tagged-entries report, the printer set-up and
// the disk labels, until Escape.

namespace katalox {

struct Program;

void PrintMenu(Program& p);

}  // namespace katalox
