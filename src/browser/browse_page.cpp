#include "browser/browse_page.h"

#include <string>

#include "browser/browse_colors.h"
#include "browser/browse_layout.h"
#include "browser/entry_line.h"
#include "devices/screen_writer.h"
#include "platform/mouse_driver.h"
#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/program.h"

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
  platform::WriteText(m, "  RETURN MODIFY      | ESCAPE EXIT ");
}

// Confines the pointer to the list and its keys and parks it on the third key help line.
void PlaceMouse(Program& p) {
  auto& m = p.m();
  const auto r = static_cast<std::uint16_t>(p.layout.BoxShift);
  const auto re = static_cast<std::uint16_t>(KeyHelpShift(p));
  SetMouseXRange(m, 560, 80);
  SetMouseYRange(m, static_cast<std::uint16_t>(r * 8 + p.layout.ListExtraRows * 8 + 200),
                 static_cast<std::uint16_t>(r * 8 + 24));
  DrawMouseMarks(p);
  ShowMouse(m);
  SetMousePos(m, 152, static_cast<std::uint16_t>(re * 8 + 152));
}

}  // namespace

void OpenValidKeysBox(Program& p, int top) {
  const int shift = KeyHelpShift(p);
  OpenBox(p, kKeyHelpLeft, shift + top, kKeyHelpRight, shift + 24, "VALID KEYS", kKeyHelpBox);
}

void DrawMouseMarks(Program& p) {
  if (!p.mouse.MousePresent) return;
  auto& m = p.m();
  ScreenWriteAt(m, static_cast<std::uint8_t>(ListTopRow(p)), kListLeft, kMouseMarkAttr,
                std::string(1, kDownArrow));
  ScreenWriteAt(m, static_cast<std::uint8_t>(ListBottomRow(p)), kListLeft, kMouseMarkAttr,
                std::string(1, kUpArrow));
}

void ShowTaggedCount(Program& p) {
  auto& m = p.m();
  const int row = platform::WhereY(m);
  platform::GoToXY(m, 1, PageRows(p) + 1);
  platform::SetTextAttr(m, p.settings.Colors.EditStatus);
  platform::ClearToEndOfLine(m);
  platform::WriteText(
      m, "TAGGED FILES " + std::to_string(p.catalog.TaggedCount) + "   FOR SELECTIVE PRINT");
  platform::GoToXY(m, 1, row);
  platform::SetTextAttr(m, p.settings.Colors.EditNormal);
}

void DrawBrowsePage(Program& p, int top) {
  auto& m = p.m();
  const std::uint8_t normal = p.settings.Colors.EditNormal;
  platform::SetTextAttr(m, normal);
  OpenValidKeysBox(p, 17);
  platform::ClearWindow(m);
  WriteKeyHelp(m);
  OpenBox(p, kListLeft, ListTopRow(p), kListRight, ListBottomRow(p),
          p.browse.CommentView ? kCommentHeader : kDetailsHeader, kBrowseListBox);
  if (p.mouse.MousePresent) PlaceMouse(p);

  platform::SetTextAttr(m, normal);
  platform::ClearWindow(m);
  ShowTaggedCount(p);
  platform::GoToXY(m, 1, 1);
  const int count = p.catalog.EntryCount();
  if (count - top < kEndStep && top > kEndStep) top -= kEndStep;

  auto& current = p.browse.CurrentIndex;
  current = top;
  for (int row = 1; row <= PageRows(p) && current <= count; ++row) {
    platform::GoToXY(m, 1, row);
    SelectLineColour(p);
    WriteEntryLine(p);
    ++current;
  }
  platform::GoToXY(m, 1, 1);
  current = top;
  SelectCursorColour(p);
  WriteEntryLine(p);
  SelectLineColour(p);
}

void CloseBrowseBoxes(Program& p) {
  if (p.mouse.MousePresent) HideMouse(p.m());
  CloseBox(p);
  CloseBox(p);
}

void RebuildPage(Program& p, int top) {
  CloseBrowseBoxes(p);
  DrawBrowsePage(p, top);
}

}  // namespace katalox
