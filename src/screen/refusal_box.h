#pragma once
// The box under the lists that says why something was refused, and waits for a key.

#include <string_view>

namespace katalox {

struct ScreenServices;

// Beeps, shows the two lines of why and "PRESS ANY TO CONTINUE.", waits for a key, closes.
void ShowRefusal(ScreenServices& ui, std::string_view first, std::string_view second);

}  // namespace katalox
