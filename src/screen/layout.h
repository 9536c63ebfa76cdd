#pragma once
// The layout values of the current screen mode, which every screen places its boxes by.

#include <cstdint>

namespace katalox {

struct Layout {
  std::int16_t ScreenRows = 25;
  std::int16_t BoxShift = 0;
  std::int16_t ListExtraRows = 0;
  std::uint8_t PreviewExtraRows = 0;
};

}  // namespace katalox
