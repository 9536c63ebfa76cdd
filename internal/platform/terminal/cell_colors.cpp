#include "platform/terminal/cell_colors.h"

namespace katalox::platform::terminal {
namespace {

// An RGB value as a direct-colour terminal must be given it: one below the palette's slots
// would name a slot (0x0000AA the slot 170 of a 256-slot entry), so it takes the value one
// step of green above, which no eye tells apart.
int DirectRgb(std::uint32_t rgb, int direct_indexed) {
  const int value = static_cast<int>(rgb);
  return value < direct_indexed ? value | 0x000100 : value;
}

}  // namespace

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

int TerminalColor(int pc, ColorMode mode, int direct_indexed) {
  if (mode == ColorMode::VgaDirect) return DirectRgb(VgaRgb(pc), direct_indexed);
  const int slot = PcToAnsi(pc);
  // Most direct-colour entries name only the 8 dark slots: a bright colour would come out
  // as 0x00000B, nearly black, so the VGA's own bright colour stands in for the slot.
  if (direct_indexed > 0 && slot >= direct_indexed) return DirectRgb(VgaRgb(pc), direct_indexed);
  return slot;
}

}  // namespace katalox::platform::terminal
