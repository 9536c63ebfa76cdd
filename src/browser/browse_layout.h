#pragma once
// Where the browse list's boxes lie in the current layout, in screen cells from 1.

#include "browser/browse_screen.h"

namespace katalox {

// Entry lines on one page: 10, 16 or 18.
inline int PageRows(const BrowseScreen& b) {
  return b.ui.layout.ListExtraRows + 10;
}
// R + E: how far the boxes below the list move down in the taller layouts.
inline int KeyHelpShift(const BrowseScreen& b) {
  return b.ui.layout.BoxShift + b.ui.layout.ListExtraRows;
}
// The list box's top frame row; its entry rows follow it.
inline int ListTopRow(const BrowseScreen& b) {
  return b.ui.layout.BoxShift + 4;
}
// The list box's bottom frame row.
inline int ListBottomRow(const BrowseScreen& b) {
  return KeyHelpShift(b) + 16;
}
// The list box's first and last columns (the frame).
inline constexpr int kListLeft = 11;
inline constexpr int kListRight = 71;
// The "VALID KEYS" boxes' first and last columns.
inline constexpr int kKeyHelpLeft = 18;
inline constexpr int kKeyHelpRight = 64;
// Screen row of key help line k (1 to 6) of the list.
inline int KeyHelpLineRow(const BrowseScreen& b, int k) {
  return KeyHelpShift(b) + 17 + k;
}

}  // namespace katalox
