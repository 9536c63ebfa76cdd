#include "browser/entry_list.h"

#include "browser/browse_layout.h"
#include "browser/entry_line.h"
#include "platform/text_layer.h"

namespace katalox {

namespace {

// The entry rows of the list window, in 0-based screen cells: the count line below them
// never moves.
ScrollArea EntryRows(const BrowseScreen& b) {
  const int first = ListTopRow(b);  // the first entry row, 0-based
  return {static_cast<std::uint8_t>(first), kListLeft,
          static_cast<std::uint8_t>(first + PageRows(b) - 1), kListRight - 2,
          b.settings.Colors.EditNormal};
}

}  // namespace

ListView EntryList(BrowseScreen& b, RowClearing clearing) {
  ListView list{b.ui, EntryRows(b), PageRows(b), b.catalog.EntryCount(),
                [&b](int index, bool cursor) { DrawEntryRow(b, index, cursor); }};
  if (clearing == RowClearing::kClear) {
    // A shorter line must not leave the end of the one it replaces.
    const auto blank = [&b] {
      platform::SetTextAttr(b.ui.m(), b.settings.Colors.EditNormal);
      platform::ClearToEndOfLine(b.ui.m());
    };
    list.draw_row = [&b, blank](int index, bool cursor) {
      platform::GoToXY(b.ui.m(), 1, platform::WhereY(b.ui.m()));
      blank();
      DrawEntryRow(b, index, cursor);
    };
    list.blank_row = blank;
  }
  return list;
}

}  // namespace katalox
