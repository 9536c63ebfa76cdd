#pragma once
// The short warning sound.

namespace katalox {

struct ScreenServices;

void Beep(ScreenServices& ui);

}  // namespace katalox
