#include "browser/browse_catalog.h"

#include <algorithm>

#include "browser/browse_input.h"
#include "browser/browse_layout.h"
#include "browser/browse_page.h"
#include "browser/catalog_search.h"
#include "browser/entry_editing.h"
#include "browser/entry_line.h"
#include "browser/list_moves.h"
#include "catalog/sort_screen.h"
#include "platform/text_layer.h"
#include "screen/beep.h"
#include "screen/key_codes.h"
#include "screen/program.h"

namespace katalox {

namespace {

void UntagAll(Program& p) {
  Catalog& c = p.catalog;
  for (int i = 1; i <= c.EntryCount(); ++i) c.At(i).SetTagMark(' ');
  c.TaggedCount = 0;
}

void SortFromList(Program& p, char key) {
  CloseBrowseBoxes(p);
  SortCatalog(p, p.catalog, key);
  // The page starts at the same index number, which now holds another entry.
  DrawBrowsePage(p, p.browse.CurrentIndex);
}

void ActOnExtendedKey(Program& p, std::uint8_t code) {
  switch (code) {
    case kUp:
      CursorUp(p);
      break;
    case kDown:
      CursorDown(p);
      break;
    case kPgUp:
      PageUp(p);
      break;
    case kPgDn:
      PageDown(p);
      break;
    case kHome:
      RebuildPage(p, 1);
      break;
    case kEnd:
      RebuildPage(p, std::max(1, p.catalog.EntryCount() - p.layout.ListExtraRows - 9));
      break;
    default:
      Beep(p);
      break;
  }
}

void ActOnKey(Program& p, std::uint8_t key) {
  BrowseState& b = p.browse;
  switch (key) {
    case kEscape:
      b.LeaveBrowse = true;
      break;
    case kEnter:
      ChangeEntry(p);
      break;
    case kSpace:
      ToggleTag(p);
      break;
    case kCtrlA:
      CloseBrowseBoxes(p);
      NewEntries(p);
      break;
    case kCtrlD:
      DeleteEntry(p);
      break;
    case kCtrlS:
      break;
    case kCtrlT:
      UntagAll(p);
      RebuildPage(p, b.CurrentIndex);
      break;
    case kCtrlV:
      b.CommentView = !b.CommentView;
      RebuildPage(p, b.CurrentIndex);
      break;
    case 'D':
    case 'd':
      SortFromList(p, 'D');
      break;
    case 'F':
    case 'f':
      SortFromList(p, 'F');
      break;
    case 'S':
    case 's':
      SearchCatalog(p);
      break;
    default:
      Beep(p);
      break;
  }
}

// The cursor line drawn afresh after a key: whatever the key did, its row is highlighted.
void RedrawCursorLine(Program& p) {
  auto& m = p.m();
  platform::GoToXY(m, 1, platform::WhereY(m));
  SelectCursorColour(p);
  WriteEntryLine(p);
  SelectLineColour(p);
}

}  // namespace

void BrowseCatalog(Program& p, std::int16_t mode) {
  BrowseState& b = p.browse;
  b = BrowseState{};
  b.Mode = mode;
  SelectLineColour(p);
  if (mode > kBrowseMode) {
    NewEntries(p);
    return;
  }
  if (p.catalog.EntryCount() == 0) return;
  DrawBrowsePage(p, 1);
  while (!b.LeaveBrowse) {
    const BrowseKey key = ReadBrowseInput(p);
    if (key.extended) {
      ActOnExtendedKey(p, key.code);
      continue;
    }
    ActOnKey(p, key.code);
    if (!b.LeaveBrowse) RedrawCursorLine(p);
  }
  // A delete that emptied the catalogue has closed the boxes already.
  if (p.catalog.EntryCount() > 0) CloseBrowseBoxes(p);
}

}  // namespace katalox
