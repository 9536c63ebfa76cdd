#pragma once
// The frame's own flags: the layout switches, the adapter and the start's video mode, the
// program drive, the first start, the Exit command and the menu bar's colours.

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
  std::uint8_t MenuHotColor = kWhite;
  std::uint8_t MenuTextColor = kLightGray;
};

}  // namespace katalox
