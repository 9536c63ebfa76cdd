#include "platform/terminal/cell_colors.h"

namespace katalox::platform::terminal {

CellLook LookOf(std::uint8_t attr, bool bright_background, int colors) {
  CellLook look;
  look.fg = attr & 0x0F;
  look.bg = (attr >> 4) & 0x07;
  const bool bit7 = (attr & 0x80) != 0;
  if (bit7 && bright_background) look.bg |= 8;
  look.blink = bit7 && !bright_background;
  if (colors < 16) {
    look.bold = (look.fg & 8) != 0;
    look.fg &= 7;
    look.bg &= 7;
  }
  if (colors < 8) {
    look.reverse = look.bg != 0;
    look.fg = 7;
    look.bg = 0;
  }
  return look;
}

int PcToAnsi(int pc) {
  return (pc & 0x0A) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

std::uint32_t VgaRgb(int pc) {
  static constexpr std::uint32_t kVga[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
  };
  return kVga[pc & 15];
}

}  // namespace katalox::platform::terminal
