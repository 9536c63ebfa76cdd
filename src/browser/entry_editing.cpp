#include "browser/entry_editing.h"

#include <string>

#include "browser/browse_colors.h"
#include "browser/browse_layout.h"
#include "browser/browse_page.h"
#include "browser/browse_screen.h"
#include "browser/entry_form.h"
#include "browser/entry_line.h"
#include "catalog/catalog_ops.h"
#include "catalog/listing_fields.h"
#include "catalog/text_padding.h"
#include "devices/text_windows.h"
#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/status_line.h"

namespace katalox {

namespace {

// The status line shows the new count; the window the screens work in stays theirs.
void ShowEntryCount(BrowseScreen& b) {
  WindowState before;
  SaveWindowState(b.ui.m(), before);
  DrawStatusLine(b.ui, b.catalog.EntryCount(), b.settings.ActiveDrive);
  RestoreWindowState(b.ui.m(), before);
}

// The five key help lines; the last two in white on the same background.
void WriteFormKeyHelp(platform::Machine& m, const char* last_line) {
  platform::WriteLine(m, "                 A-Z  0-9");
  platform::WriteLine(m, "       RETURN to MOVE BETWEEN FIELDS");
  platform::WriteLine(m, "  ESCAPE to ABORT        CNTRL+A to ACCEPT");
  platform::SetTextColor(m, kFormNoteColor);
  platform::WriteLine(m, "      REMEMBER TO HIT RETURN TO ACCEPT    ");
  platform::WriteText(m, last_line);
  platform::SetTextColor(m, kFormTextColor);
}

void OpenKeyHelp(BrowseScreen& b, int top, const char* last_line) {
  OpenValidKeysBox(b, top);
  platform::ClearWindow(b.ui.m());
  WriteFormKeyHelp(b.ui.m(), last_line);
}

void OpenFormBox(BrowseScreen& b) {
  const int r = b.ui.layout.BoxShift;
  OpenBox(b.ui, kListLeft, r + 8, kListRight, r + 17, "NEW ENTRY", kEntryFormBox);
  platform::ClearWindow(b.ui.m());
}

// A label, then a value that may come from the catalogue.
void WriteLabelled(platform::Machine& m, const char* label, std::string_view value) {
  platform::WriteText(m, label);
  platform::WriteGlyphs(m, value);
}

std::string FieldFrom(std::string_view part) {
  return PadLeft(RemoveSpaces(part, static_cast<int>(part.size())), kFormFieldWidth);
}

void FillFieldsFrom(BrowseScreen& b, const CatalogEntry& e) {
  BrowseState& f = b.state;
  const ListingFields parts = SplitListing(e.ListingText());
  // Zeros in front of a minus sign would not read back as the number: a negative disk
  // number is shown plain, so accepting the form keeps it.
  const std::string disk =
      e.DiskNumber < 0 ? std::to_string(e.DiskNumber) : DiskNumberText(e.DiskNumber);
  f.DiskField = PadLeft(disk, kFormFieldWidth);
  // Read as the listing was put together, so that a long name or size, or a short date,
  // comes back whole and accepting the form unchanged keeps the entry.
  f.NameField = FieldFrom(parts.name);
  f.ExtField = FieldFrom(parts.extension);
  f.SizeField = FieldFrom(parts.size);
  f.DateField = FieldFrom(parts.date);
  f.TimeField = FieldFrom(parts.time);
  f.CommentField = e.Comment.view();
}

}  // namespace

void NewEntries(BrowseScreen& b) {
  BrowseState& f = b.state;
  f.CommentField = std::string(40, ' ');
  for (bool aborted = false; !aborted;) {
    SelectLineColour(b);
    OpenKeyHelp(b, 18, "                 NEW DATA");
    OpenFormBox(b);
    f.DiskField = PadLeft(std::to_string(b.catalog.NextDiskNumber), kFormFieldWidth);
    WriteFormLabels(b, kFormNewEntry);
    f.NameField = std::string_view{};
    f.ExtField = std::string_view{};
    f.SizeField = std::string_view("1");
    f.DateField = std::string_view("01/01/92");
    f.TimeField = std::string_view("00:00a");
    aborted = RunEntryForm(b, kFormNewEntry);
    CloseBox(b.ui);
    CloseBox(b.ui);
    ShowEntryCount(b);
  }
  if (b.catalog.EntryCount() > 0 && f.Mode == kBrowseMode) DrawBrowsePage(b, 1);
}

void ChangeEntry(BrowseScreen& b) {
  auto& m = b.ui.m();
  BrowseState& f = b.state;
  CloseBrowseBoxes(b);
  OpenKeyHelp(b, 17, "               CHANGED DATA");
  const CatalogEntry& e = b.catalog.At(f.CurrentIndex);
  OpenBox(b.ui, kListLeft, b.ui.layout.BoxShift + 4, kListRight, b.ui.layout.BoxShift + 7,
          "OLD ENTRY", kOldEntryBox);
  platform::ClearWindow(m);
  platform::WriteText(m, "          " + DiskNumberText(e.DiskNumber) + " ");
  platform::WriteGlyphs(m, e.ListingText());
  platform::WriteLine(m);
  WriteLabelled(m, " COMMENT: ", e.Comment.view());
  OpenFormBox(b);
  FillFieldsFrom(b, e);
  WriteFormLabels(b, kFormChange);
  RunEntryForm(b, kFormChange);
  CloseBox(b.ui);
  CloseBox(b.ui);
  CloseBox(b.ui);
  DrawBrowsePage(b, f.CurrentIndex);
}

void DeleteEntry(BrowseScreen& b) {
  BrowseState& f = b.state;
  RemoveEntry(b.catalog, f.CurrentIndex);
  b.catalog.CatalogChanged = true;
  if (f.CurrentIndex > 1) --f.CurrentIndex;
  CloseBrowseBoxes(b);
  ShowEntryCount(b);
  if (b.catalog.EntryCount() > 0) {
    DrawBrowsePage(b, f.CurrentIndex);
  } else {
    b.catalog.NextDiskNumber = 1;
    f.LeaveBrowse = true;
  }
}

}  // namespace katalox
