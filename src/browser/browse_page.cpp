/*
 * Opens the key help box and then the list box, fills the list with one page of entries and takes
 * both boxes down again. The list box is opened last, so the count line and the entry rows are
 * written in its window. RebuildPage closes before it draws, so both boxes must be open when it is
 * called. Rows follow from BoxShift and ListExtraRows, which also set the pointer's vertical
 * limits.
 */
#include "browser/browse_page.h"

#include <string>

#include "browser/browse_colors.h"
#include "browser/browse_layout.h"
#include "browser/browse_screen.h"
#include "browser/entry_line.h"
#include "browser/entry_list.h"
#include "devices/screen_writer.h"
#include "platform/mouse_driver.h"
#include "platform/text_layer.h"
#include "screen/box_stack.h"

namespace katalox {

namespace {

constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;
// The page keeps this many entries below its top when rebuilt near the end, in every layout.
constexpr int kEndStep = 8;

constexpr const char* kDetailsHeader =
    "NUM  FILE  NAME      SIZE    DATE     TIME   VOLUME          ";
constexpr const char* kCommentHeader =
    "NUM  FILE  NAME      COMMENT                                 ";

void WriteKeyHelp(platform::Machine& m) {
  const std::string arrows = std::string("  ") + kUpArrow + kDownArrow + " PG" + kUpArrow + " PG" +
                             kDownArrow + "         | HOME END";
  platform::WriteLine(m, arrows);
  platform::WriteLine(m, "  CNTRL+T UNTAG FILES| TAG FILES TO PRINT ");
  platform::WriteLine(m, "  CNTRL+D = DELETE   | CNTRL + A  = ADD NEW");
  platform::WriteLine(m, "  F = SORT BY FILE   | D = SORT BY DISK");
  platform::WriteLine(m, "  CNTRL+V DISPLAY    | S = SEARCH FOR STRING");
  // The six lines fill the rows inside the box, so the last one ends without a line break.
  platform::WriteText(m, "  RETURN MODIFY      | ESCAPE EXIT ");
}

// Confines the pointer to the list and its keys and parks it on the third key help line.
void PlaceMouse(BrowseScreen& b) {
  auto& m = b.ui.m();
  const auto r = static_cast<std::uint16_t>(b.ui.layout.BoxShift);
  const auto re = static_cast<std::uint16_t>(KeyHelpShift(b));
  // Ranges are in pixels, 8 to a cell: 80 / 8 = 10 cells lie left of column 11, the list's left
  // frame, and 560 / 8 = 70 left of column 71, its right one.
  SetMouseXRange(m, 560, 80);
  SetMouseYRange(m, static_cast<std::uint16_t>(r * 8 + b.ui.layout.ListExtraRows * 8 + 200),
                 static_cast<std::uint16_t>(r * 8 + 24));
  DrawMouseMarks(b);
  ShowMouse(m);
  SetMousePos(m, 152, static_cast<std::uint16_t>(re * 8 + 152));
}

}  // namespace

void OpenValidKeysBox(BrowseScreen& b, int top) {
  const int shift = KeyHelpShift(b);
  OpenBox(b.ui, kKeyHelpLeft, shift + top, kKeyHelpRight, shift + 24, "VALID KEYS", kKeyHelpBox);
}

void DrawMouseMarks(BrowseScreen& b) {
  if (!b.ui.mouse.MousePresent) return;
  auto& m = b.ui.m();
  ScreenWriteAt(m, static_cast<std::uint8_t>(ListTopRow(b)), kListLeft, kMouseMarkAttr,
                std::string(1, kDownArrow));
  ScreenWriteAt(m, static_cast<std::uint8_t>(ListBottomRow(b)), kListLeft, kMouseMarkAttr,
                std::string(1, kUpArrow));
}

void ShowTaggedCount(BrowseScreen& b) {
  auto& m = b.ui.m();
  const int row = platform::WhereY(m);
  // The list has PageRows + 1 rows inside its frame: with no shift and no extra rows the frame is
  // on rows 4 and 16, leaving 10 entry rows and this line on row 11.
  platform::GoToXY(m, 1, PageRows(b) + 1);
  platform::SetTextAttr(m, b.settings.Colors.EditStatus);
  platform::ClearToEndOfLine(m);
  platform::WriteText(
      m, "TAGGED FILES " + std::to_string(b.catalog.TaggedCount) + "   FOR SELECTIVE PRINT");
  platform::GoToXY(m, 1, row);
  platform::SetTextAttr(m, b.settings.Colors.EditNormal);
}

void DrawBrowsePage(BrowseScreen& b, int top) {
  auto& m = b.ui.m();
  const std::uint8_t normal = b.settings.Colors.EditNormal;
  platform::SetTextAttr(m, normal);
  OpenValidKeysBox(b, 17);
  platform::ClearWindow(m);
  WriteKeyHelp(m);
  OpenBox(b.ui, kListLeft, ListTopRow(b), kListRight, ListBottomRow(b),
          b.state.CommentView ? kCommentHeader : kDetailsHeader, kBrowseListBox);
  if (b.ui.mouse.MousePresent) PlaceMouse(b);

  platform::SetTextAttr(m, normal);
  platform::ClearWindow(m);
  ShowTaggedCount(b);
  platform::GoToXY(m, 1, 1);
  const int count = b.catalog.EntryCount();
  // With 30 entries and top 25 only 5 follow, so the page starts at 17 and CurrentIndex becomes 17
  // as well. A top of 8 or less is left alone, since taking 8 off would go below entry 1.
  if (count - top < kEndStep && top > kEndStep) top -= kEndStep;

  DrawListPage(EntryList(b), top);
  b.state.CurrentIndex = top;
}

void CloseBrowseBoxes(BrowseScreen& b) {
  if (b.ui.mouse.MousePresent) HideMouse(b.ui.m());
  CloseBox(b.ui);
  CloseBox(b.ui);
}

void RebuildPage(BrowseScreen& b, int top) {
  CloseBrowseBoxes(b);
  DrawBrowsePage(b, top);
}

}  // namespace katalox
