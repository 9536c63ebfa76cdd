#include "browser/entry_line.h"

#include "catalog/text_padding.h"
#include "platform/text_layer.h"
#include "screen/program.h"

namespace katalox {

namespace {

constexpr std::size_t kNameAndExtension = 12;

bool InCatalog(const Program& p, int index) {
  return index >= 1 && index <= p.catalog.EntryCount();
}

bool CurrentTagged(const Program& p) {
  const int i = p.browse.CurrentIndex;
  return InCatalog(p, i) && p.catalog.At(i).Tagged();
}

}  // namespace

std::string EntryLineText(const Program& p, int index) {
  if (!InCatalog(p, index)) return {};
  const CatalogEntry& e = p.catalog.At(index);
  const std::string_view listing = e.Listing.view();
  std::string line = DiskNumberText(e.DiskNumber) + " ";
  if (p.browse.CommentView) {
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

void WriteEntryLine(Program& p) {
  // Catalogue text may hold any byte: each is a glyph, and the line keeps to its row.
  platform::WriteGlyphs(p.m(), EntryLineText(p, p.browse.CurrentIndex));
}

void SelectCursorColour(Program& p) {
  const ColorScheme& c = p.settings.Colors;
  platform::SetTextAttr(p.m(), CurrentTagged(p) ? c.EditHighlightTagged : c.EditHighlighted);
}

void SelectLineColour(Program& p) {
  const ColorScheme& c = p.settings.Colors;
  platform::SetTextAttr(p.m(), CurrentTagged(p) ? c.EditTagged : c.EditNormal);
}

}  // namespace katalox
