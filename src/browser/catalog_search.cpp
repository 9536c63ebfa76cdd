#include "browser/catalog_search.h"

#include <algorithm>
#include <string>

#include "browser/browse_colors.h"
#include "browser/browse_layout.h"
#include "browser/browse_page.h"
#include "browser/entry_line.h"
#include "common/ascii_case.h"
#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/program.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

constexpr std::size_t kSearchTextMax = 15;

bool Holds(std::string_view text, std::string_view pattern) {
  if (text.empty()) return false;
  return pattern.empty() || text.find(pattern) != std::string_view::npos;
}

void ShowNoMatch(Program& p) {
  auto& m = p.m();
  platform::WriteLine(m);
  platform::WriteText(m, "NO MATCH FOUND. PRESS A KEY");
  WaitKey(p);
}

// The page from entry hit, which heads it whatever follows; rows past the last entry blank.
void DrawFromHit(Program& p, int hit) {
  auto& m = p.m();
  auto& current = p.browse.CurrentIndex;
  const int count = p.catalog.EntryCount();
  current = hit;
  int row = 1;
  for (; row <= PageRows(p) && current <= count; ++row) {
    platform::GoToXY(m, 1, row);
    // A shorter line must not leave the end of the one it replaces.
    platform::SetTextAttr(m, p.settings.Colors.EditNormal);
    platform::ClearToEndOfLine(m);
    SelectLineColour(p);
    WriteEntryLine(p);
    ++current;
  }
  platform::SetTextAttr(m, p.settings.Colors.EditNormal);
  for (; row <= PageRows(p); ++row) {
    platform::GoToXY(m, 1, row);
    platform::ClearToEndOfLine(m);
  }
  platform::GoToXY(m, 1, 1);
  current = hit;
  SelectCursorColour(p);
  WriteEntryLine(p);
  SelectLineColour(p);
}

}  // namespace

int FindInListings(const Catalog& catalog, int start, std::string_view lower,
                   std::string_view upper) {
  const int count = catalog.EntryCount();
  for (int i = std::max(start, 1); i <= count; ++i) {
    const std::string_view listing = catalog.At(i).ListingText();
    if (Holds(listing, lower) || Holds(listing, upper)) return i;
  }
  return 0;
}

void SearchCatalog(Program& p) {
  auto& m = p.m();
  SearchState& s = p.search;
  OpenValidKeysBox(p, 18);
  platform::ClearWindow(m);
  platform::WriteText(m, "ENTER SEARCH STRING: ");
  std::string text = platform::ReadLine(m).substr(0, kSearchTextMax);
  if (text.empty()) text = s.LastSearchText.str();
  const std::string lower = LowerCaseText(text);
  const std::string upper = UpperCaseText(lower);

  const int current = p.browse.CurrentIndex;
  int start = 1;
  if (s.LastSearchText.view() == lower) {
    start = s.LastSearchHit >= current ? s.LastSearchHit + 1 : current;
  } else {
    s.LastSearchText = lower;
  }
  const int hit = FindInListings(p.catalog, start, lower, upper);
  if (hit == 0) ShowNoMatch(p);
  CloseBox(p);
  // The search box's frame took the list's back: the arrow marks go back on it.
  DrawMouseMarks(p);
  if (hit == 0) return;
  s.LastSearchHit = hit;
  DrawFromHit(p, hit);
}

}  // namespace katalox
