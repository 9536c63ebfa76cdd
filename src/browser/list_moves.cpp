/*
 * Steps the current entry through the list view and flips its tag mark. The text cursor goes to
 * column 1 of its row before a step or a tag redraw, and paging and tagging are built on the same
 * single steps.
 */
#include "browser/list_moves.h"

#include "browser/browse_layout.h"
#include "browser/browse_page.h"
#include "browser/browse_screen.h"
#include "browser/entry_line.h"
#include "browser/entry_list.h"
#include "platform/text_layer.h"

namespace katalox {

namespace {

// At either end of the catalogue, too, the text cursor goes to the start of its row.
void ToRowStart(platform::Machine& m) {
  platform::GoToXY(m, 1, platform::WhereY(m));
}

}  // namespace

void CursorUp(BrowseScreen& b) {
  ToRowStart(b.ui.m());
  ListStepUp(EntryList(b), b.state.CurrentIndex);
}

void CursorDown(BrowseScreen& b) {
  ToRowStart(b.ui.m());
  ListStepDown(EntryList(b), b.state.CurrentIndex);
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
  // At does no range check, and an empty catalogue (EntryCount 0) fails this test for every index.
  if (i < 1 || i > b.catalog.EntryCount()) return;
  CatalogEntry& entry = b.catalog.At(i);
  platform::GoToXY(m, 1, platform::WhereY(m));
  if (entry.Tagged()) {
    entry.SetTagMark(' ');
    SelectLineColour(b);
    WriteEntryLine(b);
    // SetTagMark changes only the entry's cell, so the count is adjusted separately.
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
