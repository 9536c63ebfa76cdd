/*
 * Runs the browser's main loop: draw a page, read a key, act on it, until a key handler sets
 * LeaveBrowse. Extended keys move through the list, while plain keys edit, tag, sort, search or
 * leave, and each of the latter is followed by a redraw of the cursor row. Everything works on one
 * BrowseScreen, whose state is reset at the start of a run.
 */
#include "browser/browse_catalog.h"

#include <algorithm>

#include "browser/browse_input.h"
#include "browser/browse_layout.h"
#include "browser/browse_page.h"
#include "browser/browse_screen.h"
#include "browser/catalog_search.h"
#include "browser/entry_editing.h"
#include "browser/entry_line.h"
#include "browser/list_moves.h"
#include "catalog/sort_screen.h"
#include "platform/text_layer.h"
#include "screen/beep.h"
#include "screen/key_codes.h"

namespace katalox {

namespace {

// Entries are numbered from 1. The count is reset along with the marks so that the two stay in
// step.
void UntagAll(BrowseScreen& b) {
  Catalog& c = b.catalog;
  for (int i = 1; i <= c.EntryCount(); ++i) c.At(i).SetTagMark(' ');
  c.TaggedCount = 0;
}

void SortFromList(BrowseScreen& b, char key) {
  CloseBrowseBoxes(b);
  SortCatalog(b.ui, b.catalog, key);
  // The page starts at the same index number, which now holds another entry.
  DrawBrowsePage(b, b.state.CurrentIndex);
}

void ActOnExtendedKey(BrowseScreen& b, std::uint8_t code) {
  switch (code) {
    case kUp:
      CursorUp(b);
      break;
    case kDown:
      CursorDown(b);
      break;
    case kPgUp:
      PageUp(b);
      break;
    case kPgDn:
      PageDown(b);
      break;
    case kHome:
      RebuildPage(b, 1);
      break;
    case kEnd:
      // Starts the page so that ListExtraRows + 10 entries remain: with 50 entries and 5 extra
      // rows it starts at 36. A shorter catalogue is held at entry 1.
      RebuildPage(b, std::max(1, b.catalog.EntryCount() - b.ui.layout.ListExtraRows - 9));
      break;
    default:
      Beep(b.ui);
      break;
  }
}

void ActOnKey(BrowseScreen& b, std::uint8_t key) {
  BrowseState& st = b.state;
  switch (key) {
    case kEscape:
      st.LeaveBrowse = true;
      break;
    case kEnter:
      ChangeEntry(b);
      break;
    case kSpace:
      ToggleTag(b);
      break;
    case kCtrlA:
      CloseBrowseBoxes(b);
      NewEntries(b);
      break;
    case kCtrlD:
      DeleteEntry(b);
      break;
    // Accepted without a beep; only the cursor row is redrawn.
    case kCtrlS:
      break;
    case kCtrlT:
      UntagAll(b);
      RebuildPage(b, st.CurrentIndex);
      break;
    case kCtrlV:
      st.CommentView = !st.CommentView;
      RebuildPage(b, st.CurrentIndex);
      break;
    case 'D':
    case 'd':
      SortFromList(b, 'D');
      break;
    case 'F':
    case 'f':
      SortFromList(b, 'F');
      break;
    case 'S':
    case 's':
      SearchCatalog(b);
      break;
    default:
      Beep(b.ui);
      break;
  }
}

// The cursor line drawn afresh after a key: whatever the key did, its row is highlighted.
void RedrawCursorLine(BrowseScreen& b) {
  auto& m = b.ui.m();
  // The row is taken from where the key's action left the cursor, so a handler has to leave it on
  // the current entry's row.
  platform::GoToXY(m, 1, platform::WhereY(m));
  SelectCursorColour(b);
  WriteEntryLine(b);
  SelectLineColour(b);
}

}  // namespace

void BrowseCatalog(ScreenServices& ui, Catalog& catalog, const Settings& settings,
                   SearchState& search, std::int16_t mode) {
  BrowseScreen b{ui, catalog, settings, search, {}};
  RunBrowse(b, mode);
}

void RunBrowse(BrowseScreen& b, std::int16_t mode) {
  BrowseState& st = b.state;
  st = BrowseState{};
  st.Mode = mode;
  SelectLineColour(b);
  // Tested before the empty check below, so new entries can be added to an empty catalogue.
  if (mode > kBrowseMode) {
    NewEntries(b);
    return;
  }
  if (b.catalog.EntryCount() == 0) return;
  DrawBrowsePage(b, 1);
  while (!st.LeaveBrowse) {
    const BrowseKey key = ReadBrowseInput(b);
    if (key.extended) {
      ActOnExtendedKey(b, key.code);
      // Extended keys skip the row redraw below.
      continue;
    }
    ActOnKey(b, key.code);
    // Once leaving is set, the cursor row may no longer have an entry to show.
    if (!st.LeaveBrowse) RedrawCursorLine(b);
  }
  // A delete that emptied the catalogue has closed the boxes already.
  if (b.catalog.EntryCount() > 0) CloseBrowseBoxes(b);
}

}  // namespace katalox
