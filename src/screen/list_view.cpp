/*
 * Moves a highlight through a list by redrawing the two items of a step, scrolling the area when
 * the step leaves the page. The text cursor's row is the sole record of where the current item
 * stands, so draw_row must leave the cursor on its row and callers must not move it between steps.
 */
#include "screen/list_view.h"

#include "platform/text_layer.h"
#include "screen/screen_services.h"
#include "screen/scroll.h"

namespace katalox {

ListStep ListStepDown(const ListView& list, int& current) {
  if (current >= list.count) return ListStep::kNone;
  platform::Machine& m = list.ui.m();
  const int row = platform::WhereY(m);
  // Drawn plain before any scroll, so the row moves up without its highlight.
  list.draw_row(current, false);
  ListStep step = ListStep::kMoved;
  if (row < list.rows) {
    platform::GoToXY(m, 1, row + 1);
  } else {
    const ScrollArea& a = list.area;
    ScrollUp(list.ui, 1, a.top, a.left, a.bottom, a.right, a.fill);
    platform::GoToXY(m, 1, list.rows);
    step = ListStep::kScrolled;
  }
  ++current;
  list.draw_row(current, true);
  return step;
}

ListStep ListStepUp(const ListView& list, int& current) {
  platform::Machine& m = list.ui.m();
  const int row = platform::WhereY(m);
  // Item 1 on row 1 is the end; item 5 on row 1 still scrolls and gives item 4.
  if (row <= 1 && current <= 1) return ListStep::kNone;
  list.draw_row(current, false);
  ListStep step = ListStep::kMoved;
  if (row > 1) {
    platform::GoToXY(m, 1, row - 1);
  } else {
    const ScrollArea& a = list.area;
    ScrollDown(list.ui, 1, a.top, a.left, a.bottom, a.right, a.fill);
    platform::GoToXY(m, 1, 1);
    step = ListStep::kScrolled;
  }
  --current;
  list.draw_row(current, true);
  return step;
}

void DrawListPage(const ListView& list, int top) {
  platform::Machine& m = list.ui.m();
  for (int row = 1; row <= list.rows; ++row) {
    platform::GoToXY(m, 1, row);
    // With top 91, row 10 holds item 100.
    const int item = top + row - 1;
    if (item <= list.count) {
      list.draw_row(item, false);
    } else if (list.blank_row) {
      list.blank_row();
    }
  }
  platform::GoToXY(m, 1, 1);
  if (top <= list.count) list.draw_row(top, true);
}

}  // namespace katalox
