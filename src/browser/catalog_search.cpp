/*
 * Asks for a text in a box over the key help, looks for it forward through the listings and
 * redraws the list from the entry found. FindInListings does the looking and changes nothing;
 * SearchCatalog picks where it starts from the remembered text, the last hit and the cursor. The
 * prompt box is closed before the list is redrawn, and without a match CurrentIndex and
 * LastSearchHit stay as they were.
 */
#include "browser/catalog_search.h"

#include <algorithm>
#include <string>

#include "browser/browse_colors.h"
#include "browser/browse_layout.h"
#include "browser/browse_page.h"
#include "browser/browse_screen.h"
#include "browser/entry_list.h"
#include "common/ascii_case.h"
#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

constexpr std::size_t kSearchTextMax = 15;

bool Holds(std::string_view text, std::string_view pattern) {
  if (text.empty()) return false;
  return pattern.empty() || text.find(pattern) != std::string_view::npos;
}

void ShowNoMatch(BrowseScreen& b) {
  auto& m = b.ui.m();
  platform::WriteLine(m);
  platform::WriteText(m, "NO MATCH FOUND. PRESS A KEY");
  WaitKey(b.ui);
}

// The page from entry hit, which heads it whatever follows; rows past the last entry blank.
void DrawFromHit(BrowseScreen& b, int hit) {
  DrawListPage(EntryList(b, RowClearing::kClear), hit);
  b.state.CurrentIndex = hit;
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

void SearchCatalog(BrowseScreen& b) {
  auto& m = b.ui.m();
  SearchState& s = b.search;
  OpenValidKeysBox(b, 18);
  platform::ClearWindow(m);
  platform::WriteText(m, "ENTER SEARCH STRING: ");
  // Cut to what LastSearchText holds, so that a longer text typed again still compares equal to
  // the stored one.
  std::string text = platform::ReadLine(m).substr(0, kSearchTextMax);
  if (text.empty()) text = s.LastSearchText.str();
  const std::string lower = LowerCaseText(text);
  const std::string upper = UpperCaseText(lower);

  const int current = b.state.CurrentIndex;
  int start = 1;
  if (s.LastSearchText.view() == lower) {
    // Last hit 12 with the cursor on 5 or 12 goes on at 13; with the cursor moved on to 20, entry
    // 20 itself is looked at first.
    start = s.LastSearchHit >= current ? s.LastSearchHit + 1 : current;
  } else {
    s.LastSearchText = lower;
  }
  const int hit = FindInListings(b.catalog, start, lower, upper);
  if (hit == 0) ShowNoMatch(b);
  CloseBox(b.ui);
  // The search box's frame took the list's back: the arrow marks go back on it.
  DrawMouseMarks(b);
  if (hit == 0) return;
  s.LastSearchHit = hit;
  DrawFromHit(b, hit);
}

}  // namespace katalox
