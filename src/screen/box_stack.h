#pragma once
// Pop-up boxes: each saves what it covers and gives it back when it closes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/text_windows.h"
#include "screen/colors.h"

namespace katalox {

struct ScreenServices;

struct BoxRecord {
  std::unique_ptr<BoxRecord> link;  // the box beneath
  WindowState saved;                // window state before the box opened
  std::uint8_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string title;  // at most 63 characters
  std::uint8_t TitleAttr = 0;
  std::uint8_t FrameAttr = 0;
  std::vector<std::uint8_t> cells;  // what the box covers
};

struct BoxStackState {
  std::unique_ptr<BoxRecord> BoxStack;  // top box
  std::int16_t BoxDepth = 0;
  std::uint8_t LastKey = 0;  // what WaitKey read last
};

void OpenBox(ScreenServices& ui, int x1, int y1, int x2, int y2, std::string_view title,
             std::uint8_t title_attr, std::uint8_t frame_attr);
void OpenBox(ScreenServices& ui, int x1, int y1, int x2, int y2, std::string_view title,
             BoxStyle style);
void CloseBox(ScreenServices& ui);
void RedrawTopBoxFrame(ScreenServices& ui, bool active);

}  // namespace katalox
