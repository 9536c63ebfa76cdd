#pragma once
// Scrolling a rectangle of the screen by whole lines, blanking with an attribute.

#include <cstdint>

namespace katalox {

struct ScreenServices;

void ScrollUp(ScreenServices& ui, std::uint8_t lines, std::uint8_t top, std::uint8_t left,
              std::uint8_t bottom, std::uint8_t right, std::uint8_t attr);
void ScrollDown(ScreenServices& ui, std::uint8_t lines, std::uint8_t top, std::uint8_t left,
                std::uint8_t bottom, std::uint8_t right, std::uint8_t attr);

}  // namespace katalox
