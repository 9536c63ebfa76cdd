#pragma once
// Where the browse list's boxes lie in the current layout, in screen cells from 1.

#include "screen/program.h"

namespace katalox {

// Entry lines on one page: 10, 16 or 18.
inline int PageRows(const Program& p) {
  return p.layout.ListExtraRows + 10;
}
// R + E: how far the boxes below the list move down in the taller layouts.
inline int KeyHelpShift(const Program& p) {
  return p.layout.BoxShift + p.layout.ListExtraRows;
}
// The list box's top frame row; its entry rows follow it.
inline int ListTopRow(const Program& p) {
  return p.layout.BoxShift + 4;
}
// The list box's bottom frame row.
inline int ListBottomRow(const Program& p) {
  return KeyHelpShift(p) + 16;
}
// The list box's first and last columns (the frame).
inline constexpr int kListLeft = 11;
inline constexpr int kListRight = 71;
// The "VALID KEYS" boxes' first and last columns.
inline constexpr int kKeyHelpLeft = 18;
inline constexpr int kKeyHelpRight = 64;
// Screen row of key help line k (1 to 6) of the list.
inline int KeyHelpLineRow(const Program& p, int k) {
  return KeyHelpShift(p) + 17 + k;
}

}  // namespace katalox
