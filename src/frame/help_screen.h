#pragma once
// The help box of the main menu ("H" and F1).

namespace katalox {

struct Program;

void ShowHelp(Program& p);

}  // namespace katalox
