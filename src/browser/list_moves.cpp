#include "browser/list_moves.h"

#include "browser/browse_layout.h"
#include "browser/browse_page.h"
#include "browser/browse_screen.h"
#include "browser/entry_line.h"
#include "platform/text_layer.h"
#include "screen/scroll.h"

namespace katalox {

namespace {

// The entry rows of the list window, in 0-based screen cells: the count line below them
// never moves.
struct EntryRows {
  std::uint8_t top, left, bottom, right;
};

EntryRows EntryRect(const BrowseScreen& b) {
  const int first = ListTopRow(b);  // the first entry row, 0-based
  return {static_cast<std::uint8_t>(first), kListLeft,
          static_cast<std::uint8_t>(first + PageRows(b) - 1), kListRight - 2};
}

}  // namespace

void CursorUp(BrowseScreen& b) {
  auto& m = b.ui.m();
  auto& current = b.state.CurrentIndex;
  const int row = platform::WhereY(m);
  platform::GoToXY(m, 1, row);
  if (row > 1) {
    SelectLineColour(b);
    WriteEntryLine(b);
    platform::GoToXY(m, 1, row - 1);
    --current;
    SelectCursorColour(b);
    WriteEntryLine(b);
  } else if (current > 1) {
    SelectLineColour(b);
    WriteEntryLine(b);
    --current;
    const EntryRows r = EntryRect(b);
    ScrollDown(b.ui, 1, r.top, r.left, r.bottom, r.right, b.settings.Colors.EditNormal);
    SelectCursorColour(b);
    platform::GoToXY(m, 1, 1);
    WriteEntryLine(b);
  } else {
    return;
  }
  SelectLineColour(b);
}

void CursorDown(BrowseScreen& b) {
  auto& m = b.ui.m();
  auto& current = b.state.CurrentIndex;
  const int row = platform::WhereY(m);
  platform::GoToXY(m, 1, row);
  if (current >= b.catalog.EntryCount()) return;
  SelectLineColour(b);
  WriteEntryLine(b);
  ++current;
  if (row < PageRows(b)) {
    platform::GoToXY(m, 1, row + 1);
  } else {
    const EntryRows r = EntryRect(b);
    ScrollUp(b.ui, 1, r.top, r.left, r.bottom, r.right, b.settings.Colors.EditNormal);
    platform::GoToXY(m, 1, PageRows(b));
  }
  SelectCursorColour(b);
  WriteEntryLine(b);
  SelectLineColour(b);
}

void PageUp(BrowseScreen& b) {
  for (int i = 0; i < PageRows(b); ++i) CursorUp(b);
}

void PageDown(BrowseScreen& b) {
  for (int i = 0; i < PageRows(b); ++i) CursorDown(b);
}

void ToggleTag(BrowseScreen& b) {
  auto& m = b.ui.m();
  const int i = b.state.CurrentIndex;
  if (i < 1 || i > b.catalog.EntryCount()) return;
  CatalogEntry& entry = b.catalog.At(i);
  platform::GoToXY(m, 1, platform::WhereY(m));
  if (entry.Tagged()) {
    entry.SetTagMark(' ');
    SelectLineColour(b);
    WriteEntryLine(b);
    --b.catalog.TaggedCount;
    ShowTaggedCount(b);
  } else {
    entry.SetTagMark('#');
    SelectCursorColour(b);
    WriteEntryLine(b);
    ++b.catalog.TaggedCount;
    ShowTaggedCount(b);
    SelectLineColour(b);
  }
  CursorDown(b);
}

}  // namespace katalox
