#include "browser/entry_line.h"

#include "browser/browse_screen.h"
#include "catalog/text_padding.h"
#include "platform/text_layer.h"

namespace katalox {

namespace {

constexpr std::size_t kNameAndExtension = 12;

bool InCatalog(const BrowseScreen& b, int index) {
  return index >= 1 && index <= b.catalog.EntryCount();
}

bool CurrentTagged(const BrowseScreen& b) {
  const int i = b.state.CurrentIndex;
  return InCatalog(b, i) && b.catalog.At(i).Tagged();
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

void SelectCursorColour(BrowseScreen& b) {
  const ColorScheme& c = b.settings.Colors;
  platform::SetTextAttr(b.ui.m(), CurrentTagged(b) ? c.EditHighlightTagged : c.EditHighlighted);
}

void SelectLineColour(BrowseScreen& b) {
  const ColorScheme& c = b.settings.Colors;
  platform::SetTextAttr(b.ui.m(), CurrentTagged(b) ? c.EditTagged : c.EditNormal);
}

}  // namespace katalox
