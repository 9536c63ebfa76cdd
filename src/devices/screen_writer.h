#pragma once
// Direct writes into video memory, and the blink/bright-background switch.

#include <cstdint>
#include <string_view>

#include "platform/machine.h"

namespace katalox {

struct ScreenWriterState {
  std::uint8_t StartMode = 3;
  std::uint16_t VideoSegment = 0xB800;
  bool SnowWait = false;
};

void InitScreenWriter(platform::Machine& m, ScreenWriterState& s);
// Consecutive cells from (Row, Column), both from 1; runs on into the next row; no clipping
// beyond the end of video memory; cursor, window and attribute untouched.
void ScreenWriteAt(platform::Machine& m, std::uint8_t row, std::uint8_t column,
                   std::uint8_t attribute, std::string_view text);
void SetBrightBackground(platform::Machine& m, bool bright);

}  // namespace katalox
