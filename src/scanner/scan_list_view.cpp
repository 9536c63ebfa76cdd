#include "scanner/scan_list_view.h"

#include <algorithm>

#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/key_codes.h"
#include "screen/program.h"
#include "screen/scroll.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

// Whatever the colour scheme says.
constexpr std::uint8_t kPlainUntagged = Attr(kYellow, kBlack);
constexpr std::uint8_t kPlainTagged = Attr(kLightRed, kBlack);
constexpr std::uint8_t kScrollFill = Attr(kYellow, kBlack);

// The list's inside in 0-based screen cells.  The whole width scrolls: a narrower rectangle
// would leave the last characters of three-digit lines behind on their old rows.
struct ListRect {
  std::uint8_t top, left, bottom, right;
};

ListRect ListArea(const Program& p) {
  const int s = p.layout.BoxShift;
  const int e = p.layout.ListExtraRows;
  return {static_cast<std::uint8_t>(5 + s), 18, static_cast<std::uint8_t>(15 + s + e), 62};
}

// Lines are drawn and tagged only inside the current scan, whatever the cursor row says.
bool InList(const Program& p, int i) {
  return i >= 1 && i <= p.scan.ScanCount && i <= ScanCapacity;
}

bool IsTagged(const Program& p, int i) {
  return InList(p, i) && p.scan.ScanTags[static_cast<std::size_t>(i)] == 's';
}

// Index of the line on the list's first row.
int TopLine(const Program& p) {
  return p.scan_screen.ScanCursor - platform::WhereY(*p.machine) + 1;
}

void SetAllTags(Program& p, char tag) {
  for (int i = 1; i <= p.scan.ScanCount; ++i) p.scan.ScanTags[static_cast<std::size_t>(i)] = tag;
  auto& m = p.m();
  const int row = platform::WhereY(m);
  const int top = TopLine(p);
  const int last = std::min<int>(top + ScanListRows(p) - 1, p.scan.ScanCount);
  for (int i = top; i <= last; ++i) {
    platform::GoToXY(m, 1, i - top + 1);
    DrawScanLine(p, i);
  }
  platform::GoToXY(m, 1, row);
  DrawScanCursorLine(p, p.scan_screen.ScanCursor);
}

void ShowSampleColors(Program& p) {
  auto& m = p.m();
  const ColorScheme& c = p.settings.Colors;
  platform::SetTextAttr(m, c.FilesNormal);
  platform::ClearWindow(m);
  platform::WriteLine(m, "NORMAL TEXT COLOR");
  platform::SetTextAttr(m, c.FilesHighlight);
  platform::WriteLine(m, "HI-LITE COLOR");
  platform::SetTextAttr(m, c.FilesNormal);
}

}  // namespace

int ScanListRows(const Program& p) {
  return 11 + p.layout.ListExtraRows;
}

std::string ScanListText(const Program& p, int i) {
  if (!InList(p, i)) return {};
  const auto line = p.scan.ScanLines[static_cast<std::size_t>(i)].view();
  return std::to_string(i) + "  " +
         std::string(line.substr(0, std::min<std::size_t>(39, line.size())));
}

void DrawScanCursorLine(Program& p, int i) {
  auto& m = p.m();
  const ColorScheme& c = p.settings.Colors;
  platform::SetTextAttr(m, IsTagged(p, i) ? c.FilesTagged : c.FilesHighlight);
  platform::GoToXY(m, 1, platform::WhereY(m));
  platform::ClearToEndOfLine(m);
  platform::WriteGlyphs(m, ScanListText(p, i));
  platform::SetTextAttr(m, c.FilesNormal);
}

void DrawScanLine(Program& p, int i) {
  auto& m = p.m();
  platform::GoToXY(m, 1, platform::WhereY(m));
  platform::ClearToEndOfLine(m);
  platform::SetTextAttr(m, IsTagged(p, i) ? kPlainTagged : kPlainUntagged);
  platform::WriteGlyphs(m, ScanListText(p, i));
}

void DrawScanPage(Program& p, int top) {
  auto& m = p.m();
  for (int row = 1; row <= ScanListRows(p); ++row) {
    platform::GoToXY(m, 1, row);
    const int i = top + row - 1;
    if (i <= p.scan.ScanCount) {
      DrawScanLine(p, i);
    } else {
      platform::ClearToEndOfLine(m);
    }
  }
}

void ScanLineDown(Program& p) {
  auto& m = p.m();
  auto& cursor = p.scan_screen.ScanCursor;
  const int y = platform::WhereY(m);
  if (cursor == p.scan.ScanCount) return;
  DrawScanLine(p, cursor);
  if (y >= ScanListRows(p)) {
    const ListRect r = ListArea(p);
    ScrollUp(p, 1, r.top, r.left, r.bottom, r.right, kScrollFill);
    platform::GoToXY(m, 1, ScanListRows(p));
  } else {
    platform::GoToXY(m, 1, y + 1);
  }
  ++cursor;
  DrawScanCursorLine(p, cursor);
}

void ScanLineUp(Program& p) {
  auto& m = p.m();
  auto& cursor = p.scan_screen.ScanCursor;
  const int y = platform::WhereY(m);
  if (y > 1) {
    DrawScanLine(p, cursor);
    --cursor;
    platform::GoToXY(m, 1, y - 1);
    DrawScanCursorLine(p, cursor);
  } else if (cursor > 1) {
    DrawScanLine(p, cursor);
    const ListRect r = ListArea(p);
    ScrollDown(p, 1, r.top, r.left, r.bottom, r.right, kScrollFill);
    platform::GoToXY(m, 1, 1);
    platform::ClearToEndOfLine(m);
    DrawScanCursorLine(p, cursor - 1);
    --cursor;
  }
}

void ScanPageDown(Program& p) {
  const int top = TopLine(p);
  const int count = p.scan.ScanCount;
  const int rows = ScanListRows(p);
  // The line after the last one shown, unless the last page then ends at the last line: a
  // step never passes a line that has not been on the screen, nor shows blank rows past the end.
  const int new_top = std::min(top + rows, std::max(1, count - rows + 1));
  DrawScanPage(p, new_top);
  platform::GoToXY(p.m(), 1, 1);
  p.scan_screen.ScanCursor = static_cast<std::int16_t>(new_top);
  DrawScanCursorLine(p, new_top);
}

void ScanPageUp(Program& p) {
  const int top = TopLine(p);
  const int rows = ScanListRows(p);
  const int new_top = top > rows ? top - rows : 1;
  DrawScanPage(p, new_top);
  platform::GoToXY(p.m(), 1, 1);
  p.scan_screen.ScanCursor = static_cast<std::int16_t>(new_top);
  DrawScanCursorLine(p, new_top);
}

void ScanToggleTag(Program& p) {
  if (!InList(p, p.scan_screen.ScanCursor)) return;
  const auto i = static_cast<std::size_t>(p.scan_screen.ScanCursor);
  p.scan.ScanTags[i] = p.scan.ScanTags[i] == 's' ? 'r' : 's';
  DrawScanCursorLine(p, p.scan_screen.ScanCursor);
  ScanLineDown(p);
}

void ScanTagAll(Program& p) {
  SetAllTags(p, 's');
}

void ScanUntagAll(Program& p) {
  SetAllTags(p, 'r');
}

void ShowListColors(Program& p) {
  const int s = p.layout.BoxShift;
  const int e = p.layout.ListExtraRows;
  const std::uint8_t normal = p.settings.Colors.FilesNormal;
  OpenBox(p, 18, 5 + s, 64, 17 + s + e, "", kListBox.title, normal);
  platform::SetTextAttr(p.m(), normal);
  platform::ClearWindow(p.m());
  // Every key shows the samples afresh; Escape, whenever it comes, ends the display.
  for (;;) {
    WaitKey(p);
    ShowSampleColors(p);
    if (p.boxes.LastKey == kEscape) break;
  }
  CloseBox(p);
}

}  // namespace katalox
