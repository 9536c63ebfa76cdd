#pragma once
// Where a block of rows moved between what the terminal shows and the next frame, and whether
// scrolling it there costs fewer bytes than drawing its rows again.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/terminal/shown_cell.h"

namespace katalox::platform::terminal {

// Rows top..bottom (0-based) move by shift: up for a positive shift, down for a negative one;
// the rows it leaves are blank.
struct RowScroll {
  int top = 0, bottom = 0, shift = 0;
};

struct ScrollChoices {
  bool up = false, down = false;  // what the terminal can do
  const std::array<std::uint8_t, 256>* glyph_length = nullptr;
  // The bytes of the scroll itself.
  std::function<int(const RowScroll&)> cost;
};

// Both screens are rows x kColumns cells.  Nothing when no scroll saves bytes.
std::optional<RowScroll> FindScroll(const ShownCell* shown, const ShownCell* next, int rows,
                                    const ScrollChoices& choices);

// About the bytes that bring a row from what it shows to what it should: cursor moves, colour
// changes and glyphs.
int RowCost(const ShownCell* shown, const ShownCell* next,
            const std::array<std::uint8_t, 256>& glyph_length);

}  // namespace katalox::platform::terminal
