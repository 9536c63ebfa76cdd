#pragma once
// One cell as the terminal shows it: its glyph and how it looks, packed into a number, so that
// two cells compare as numbers.  A blank keeps only what shows of it: its background.

#include <cstdint>

#include "platform/terminal/cell_colors.h"

namespace katalox::platform::terminal {

using ShownCell = std::uint32_t;
// A cell whose content the terminal may show otherwise than any frame would.
inline constexpr ShownCell kUnknownCell = 0xFFFFFFFF;

inline constexpr std::uint8_t kSpace = 0x20;
// A blank drawn in its own foreground all the same: the one under the cursor, which many
// terminals draw in that colour, as the PC does.
inline constexpr ShownCell kWholeLook = 1u << 19;

inline ShownCell ShownCellOf(std::uint8_t code, const CellLook& look) {
  if (code == 0) code = kSpace;  // the PC shows 0 as a space
  const bool blank = (code == kSpace || code == 0xFF) && !look.reverse;
  return static_cast<ShownCell>(code) | static_cast<ShownCell>(blank ? 0 : look.fg & 15) << 8 |
         static_cast<ShownCell>(look.bg & 15) << 12 |
         static_cast<ShownCell>(look.bold && !blank) << 16 |
         static_cast<ShownCell>(look.blink && !blank) << 17 |
         static_cast<ShownCell>(look.reverse) << 18;
}

inline std::uint8_t GlyphOf(ShownCell cell) {
  return static_cast<std::uint8_t>(cell & 0xFF);
}

inline CellLook LookOfCell(ShownCell cell) {
  CellLook look;
  look.fg = static_cast<int>(cell >> 8 & 15);
  look.bg = static_cast<int>(cell >> 12 & 15);
  look.bold = (cell >> 16 & 1) != 0;
  look.blink = (cell >> 17 & 1) != 0;
  look.reverse = (cell >> 18 & 1) != 0;
  return look;
}

// A blank that shows only its background: its foreground is of no account.
inline bool IsBlank(ShownCell cell) {
  const std::uint8_t code = GlyphOf(cell);
  return (code == kSpace || code == 0xFF) && (cell >> 18 & 1) == 0 && (cell & kWholeLook) == 0;
}

}  // namespace katalox::platform::terminal
