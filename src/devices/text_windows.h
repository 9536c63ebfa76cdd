#pragma once
// Text-window primitives under the pop-up boxes: frames, direct runs, fills, cell copies.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace katalox {

struct WindowState {
  std::uint8_t min_col = 0, min_row = 0;  // WindowMin, 0-based
  std::uint8_t max_col = 0, max_row = 0;  // WindowMax
  std::uint8_t cursor_x = 1, cursor_y = 1;
  std::uint8_t attr = 0;
};

using FrameSet = std::uint8_t[8];
extern const FrameSet SingleFrame;  // DA C4 BF B3 B3 C0 C4 D9
extern const FrameSet DoubleFrame;  // C9 CD BB BA BA C8 CD BC

void SaveWindowState(const platform::Machine& m, WindowState& state);
void RestoreWindowState(platform::Machine& m, const WindowState& state);
void DrawFrame(platform::Machine& m, std::string_view title, const FrameSet& frame,
               std::uint8_t title_attr, std::uint8_t frame_attr);
void PutChars(platform::Machine& m, int x, int y, int count, std::uint8_t ch, std::uint8_t attr);
void FillWindow(platform::Machine& m, std::uint8_t ch, std::uint8_t attr);
void SaveWindowCells(const platform::Machine& m, std::vector<std::uint8_t>& buffer);
void RestoreWindowCells(platform::Machine& m, const std::vector<std::uint8_t>& buffer);
std::uint16_t WindowBytes(const platform::Machine& m);

}  // namespace katalox
