/*
 * Builds the text of one entry's line and picks its colour from the cursor and the entry's tag.
 * DrawEntryRow takes its index from the caller, so a page can be drawn before CurrentIndex is set
 * to it; WriteEntryLine and the two Select functions go by CurrentIndex, which must be right by
 * then. Indexes count from 1, and one outside the catalogue gives an empty text and the untagged
 * colours instead of reaching At.
 */
#include "browser/entry_line.h"

#include "browser/browse_screen.h"
#include "catalog/text_padding.h"
#include "platform/text_layer.h"

namespace katalox {

namespace {

// A name padded to 8, the dot and an extension of 3, as AcceptForm puts them together: "README
// .TXT".
constexpr std::size_t kNameAndExtension = 12;

bool InCatalog(const BrowseScreen& b, int index) {
  return index >= 1 && index <= b.catalog.EntryCount();
}

bool Tagged(const BrowseScreen& b, int index) {
  return InCatalog(b, index) && b.catalog.At(index).Tagged();
}

std::uint8_t CursorColour(const BrowseScreen& b, int index) {
  const ColorScheme& c = b.settings.Colors;
  return Tagged(b, index) ? c.EditHighlightTagged : c.EditHighlighted;
}

std::uint8_t LineColour(const BrowseScreen& b, int index) {
  const ColorScheme& c = b.settings.Colors;
  return Tagged(b, index) ? c.EditTagged : c.EditNormal;
}

}  // namespace

std::string EntryLineText(const BrowseScreen& b, int index) {
  if (!InCatalog(b, index)) return {};
  const CatalogEntry& e = b.catalog.At(index);
  const std::string_view listing = e.Listing.view();
  std::string line = DiskNumberText(e.DiskNumber) + " ";
  if (b.state.CommentView) {
    line += listing.substr(0, kNameAndExtension);
    line += ' ';
    line += e.Comment.view();
  } else {
    line += e.ListingText();
    line += "  ";
    line += e.VolumeLabel.view();
  }
  return line;
}

void WriteEntryLine(BrowseScreen& b) {
  // Catalogue text may hold any byte: each is a glyph, and the line keeps to its row.
  platform::WriteGlyphs(b.ui.m(), EntryLineText(b, b.state.CurrentIndex));
}

void DrawEntryRow(BrowseScreen& b, int index, bool cursor) {
  auto& m = b.ui.m();
  platform::GoToXY(m, 1, platform::WhereY(m));
  platform::SetTextAttr(m, cursor ? CursorColour(b, index) : LineColour(b, index));
  platform::WriteGlyphs(m, EntryLineText(b, index));
  // Without this, whatever is written after the cursor line would come out in the cursor's colour.
  if (cursor) platform::SetTextAttr(m, LineColour(b, index));
}

void SelectCursorColour(BrowseScreen& b) {
  platform::SetTextAttr(b.ui.m(), CursorColour(b, b.state.CurrentIndex));
}

void SelectLineColour(BrowseScreen& b) {
  platform::SetTextAttr(b.ui.m(), LineColour(b, b.state.CurrentIndex));
}

}  // namespace katalox
