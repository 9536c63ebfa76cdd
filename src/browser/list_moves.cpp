#include "browser/list_moves.h"

#include "browser/browse_layout.h"
#include "browser/browse_page.h"
#include "browser/entry_line.h"
#include "platform/text_layer.h"
#include "screen/program.h"
#include "screen/scroll.h"

namespace katalox {

namespace {

// The entry rows of the list window, in 0-based screen cells: the count line below them
// never moves.
struct EntryRows {
  std::uint8_t top, left, bottom, right;
};

EntryRows EntryRect(const Program& p) {
  const int first = ListTopRow(p);  // the first entry row, 0-based
  return {static_cast<std::uint8_t>(first), kListLeft,
          static_cast<std::uint8_t>(first + PageRows(p) - 1), kListRight - 2};
}

}  // namespace

void CursorUp(Program& p) {
  auto& m = p.m();
  auto& current = p.browse.CurrentIndex;
  const int row = platform::WhereY(m);
  platform::GoToXY(m, 1, row);
  if (row > 1) {
    SelectLineColour(p);
    WriteEntryLine(p);
    platform::GoToXY(m, 1, row - 1);
    --current;
    SelectCursorColour(p);
    WriteEntryLine(p);
  } else if (current > 1) {
    SelectLineColour(p);
    WriteEntryLine(p);
    --current;
    const EntryRows r = EntryRect(p);
    ScrollDown(p, 1, r.top, r.left, r.bottom, r.right, p.settings.Colors.EditNormal);
    SelectCursorColour(p);
    platform::GoToXY(m, 1, 1);
    WriteEntryLine(p);
  } else {
    return;
  }
  SelectLineColour(p);
}

void CursorDown(Program& p) {
  auto& m = p.m();
  auto& current = p.browse.CurrentIndex;
  const int row = platform::WhereY(m);
  platform::GoToXY(m, 1, row);
  if (current >= p.catalog.EntryCount()) return;
  SelectLineColour(p);
  WriteEntryLine(p);
  ++current;
  if (row < PageRows(p)) {
    platform::GoToXY(m, 1, row + 1);
  } else {
    const EntryRows r = EntryRect(p);
    ScrollUp(p, 1, r.top, r.left, r.bottom, r.right, p.settings.Colors.EditNormal);
    platform::GoToXY(m, 1, PageRows(p));
  }
  SelectCursorColour(p);
  WriteEntryLine(p);
  SelectLineColour(p);
}

void PageUp(Program& p) {
  for (int i = 0; i < PageRows(p); ++i) CursorUp(p);
}

void PageDown(Program& p) {
  for (int i = 0; i < PageRows(p); ++i) CursorDown(p);
}

void ToggleTag(Program& p) {
  auto& m = p.m();
  const int i = p.browse.CurrentIndex;
  if (i < 1 || i > p.catalog.EntryCount()) return;
  CatalogEntry& entry = p.catalog.At(i);
  platform::GoToXY(m, 1, platform::WhereY(m));
  if (entry.Tagged()) {
    entry.SetTagMark(' ');
    SelectLineColour(p);
    WriteEntryLine(p);
    --p.catalog.TaggedCount;
    ShowTaggedCount(p);
  } else {
    entry.SetTagMark('#');
    SelectCursorColour(p);
    WriteEntryLine(p);
    ++p.catalog.TaggedCount;
    ShowTaggedCount(p);
    SelectLineColour(p);
  }
  CursorDown(p);
}

}  // namespace katalox
