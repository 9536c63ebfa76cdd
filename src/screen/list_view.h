#pragma once
// One scrolling list, which the scan list, the browse list and the label preview each show:
// items from 1 on the rows of the current window from row 1, the cursor's item on the text
// cursor's row, and a rectangle of the screen that scrolls by a line when the cursor passes
// the page's top or bottom.  Each list says how a row is drawn; page steps stay its own.

#include <cstdint>
#include <functional>

namespace katalox {

struct ScreenServices;

// The rows that scroll, in 0-based screen cells, and the attribute of the row a scroll
// uncovers.
struct ScrollArea {
  std::uint8_t top, left, bottom, right;
  std::uint8_t fill;
};

struct ListView {
  ScreenServices& ui;
  ScrollArea area;
  int rows;   // item rows on a page
  int count;  // items, numbered from 1
  // Draws item on the text cursor's row, as the cursor's item when cursor is set.
  std::function<void(int item, bool cursor)> draw_row;
  // Blanks the text cursor's row where a page runs past the last item; left as it is
  // without one.
  std::function<void()> blank_row = {};
};

// How a step went: nowhere (at either end), to the next row, or with the rows scrolled.
enum class ListStep { kNone, kMoved, kScrolled };

// From item current on the text cursor's row to the next: current drawn as an item, the next
// as the cursor's on the row below, or on the last row once the area has scrolled up.
ListStep ListStepDown(const ListView& list, int& current);
// The same upwards; on the first row the area scrolls down.
ListStep ListStepUp(const ListView& list, int& current);
// Items from top on rows 1 to rows, rows past the last item blanked; then the text cursor on
// row 1 and item top drawn as the cursor's.
void DrawListPage(const ListView& list, int top);

}  // namespace katalox
