#include "browser/entry_editing.h"

#include <string>

#include "browser/browse_colors.h"
#include "browser/browse_layout.h"
#include "browser/browse_page.h"
#include "browser/entry_form.h"
#include "browser/entry_line.h"
#include "catalog/catalog_ops.h"
#include "catalog/listing_fields.h"
#include "catalog/text_padding.h"
#include "devices/text_windows.h"
#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/program.h"
#include "screen/status_line.h"

namespace katalox {

namespace {

// The status line shows the new count; the window the screens work in stays theirs.
void ShowEntryCount(Program& p) {
  WindowState before;
  SaveWindowState(p.m(), before);
  DrawStatusLine(p);
  RestoreWindowState(p.m(), before);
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

void OpenKeyHelp(Program& p, int top, const char* last_line) {
  OpenValidKeysBox(p, top);
  platform::ClearWindow(p.m());
  WriteFormKeyHelp(p.m(), last_line);
}

void OpenFormBox(Program& p) {
  const int r = p.layout.BoxShift;
  OpenBox(p, kListLeft, r + 8, kListRight, r + 17, "NEW ENTRY", kEntryFormBox);
  platform::ClearWindow(p.m());
}

// A label, then a value that may come from the catalogue.
void WriteLabelled(platform::Machine& m, const char* label, std::string_view value) {
  platform::WriteText(m, label);
  platform::WriteGlyphs(m, value);
}

std::string FieldFrom(std::string_view part) {
  return PadLeft(RemoveSpaces(part, static_cast<int>(part.size())), kFormFieldWidth);
}

void FillFieldsFrom(Program& p, const CatalogEntry& e) {
  BrowseState& f = p.browse;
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

void NewEntries(Program& p) {
  BrowseState& f = p.browse;
  f.CommentField = std::string(40, ' ');
  for (bool aborted = false; !aborted;) {
    SelectLineColour(p);
    OpenKeyHelp(p, 18, "                 NEW DATA");
    OpenFormBox(p);
    f.DiskField = PadLeft(std::to_string(p.catalog.NextDiskNumber), kFormFieldWidth);
    WriteFormLabels(p, kFormNewEntry);
    f.NameField = std::string_view{};
    f.ExtField = std::string_view{};
    f.SizeField = std::string_view("1");
    f.DateField = std::string_view("01/01/92");
    f.TimeField = std::string_view("00:00a");
    aborted = RunEntryForm(p, kFormNewEntry);
    CloseBox(p);
    CloseBox(p);
    ShowEntryCount(p);
  }
  if (p.catalog.EntryCount() > 0 && f.Mode == kBrowseMode) DrawBrowsePage(p, 1);
}

void ChangeEntry(Program& p) {
  auto& m = p.m();
  BrowseState& f = p.browse;
  CloseBrowseBoxes(p);
  OpenKeyHelp(p, 17, "               CHANGED DATA");
  const CatalogEntry& e = p.catalog.At(f.CurrentIndex);
  OpenBox(p, kListLeft, p.layout.BoxShift + 4, kListRight, p.layout.BoxShift + 7, "OLD ENTRY",
          kOldEntryBox);
  platform::ClearWindow(m);
  platform::WriteText(m, "          " + DiskNumberText(e.DiskNumber) + " ");
  platform::WriteGlyphs(m, e.ListingText());
  platform::WriteLine(m);
  WriteLabelled(m, " COMMENT: ", e.Comment.view());
  OpenFormBox(p);
  FillFieldsFrom(p, e);
  WriteFormLabels(p, kFormChange);
  RunEntryForm(p, kFormChange);
  CloseBox(p);
  CloseBox(p);
  CloseBox(p);
  DrawBrowsePage(p, f.CurrentIndex);
}

void DeleteEntry(Program& p) {
  BrowseState& f = p.browse;
  RemoveEntry(p.catalog, f.CurrentIndex);
  p.frame.CatalogChanged = true;
  if (f.CurrentIndex > 1) --f.CurrentIndex;
  CloseBrowseBoxes(p);
  ShowEntryCount(p);
  if (p.catalog.EntryCount() > 0) {
    DrawBrowsePage(p, f.CurrentIndex);
  } else {
    p.catalog.NextDiskNumber = 1;
    f.LeaveBrowse = true;
  }
}

}  // namespace katalox
