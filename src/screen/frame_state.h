#pragma once
// Program-frame flags and the layout values of the current screen mode.

#include <cstdint>

#include "screen/colors.h"

namespace katalox {

struct FrameState {
  bool CgaModeOnly = false;
  bool ForceEgaMode = false;
  std::uint8_t AdapterType = 2;
  bool InCgaMode = true;
  std::uint16_t StartVideoMode = 3;
  char ProgramDrive = 'C';
  bool ConfigMissing = false;
  bool ExitRequested = false;
  bool CatalogChanged = false;
  std::uint8_t MenuHotColor = kWhite;
  std::uint8_t MenuTextColor = kLightGray;
};

struct Layout {
  std::int16_t ScreenRows = 25;
  std::int16_t BoxShift = 0;
  std::int16_t ListExtraRows = 0;
  std::uint8_t PreviewExtraRows = 0;
};

}  // namespace katalox
