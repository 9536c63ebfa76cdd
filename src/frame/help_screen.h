#pragma once
// The help box of the main menu ("H" and F1).

namespace katalox {

struct ScreenServices;

void ShowHelp(ScreenServices& ui);

}  // namespace katalox
