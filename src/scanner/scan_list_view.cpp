#include "scanner/scan_list_view.h"

#include <algorithm>

#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/key_codes.h"
#include "screen/list_view.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

// Whatever the colour scheme says.
constexpr std::uint8_t kPlainUntagged = Attr(kYellow, kBlack);
constexpr std::uint8_t kPlainTagged = Attr(kLightRed, kBlack);
constexpr std::uint8_t kScrollFill = Attr(kYellow, kBlack);

// The list's inside in 0-based screen cells.  The whole width scrolls: a narrower rectangle
// would leave the last characters of three-digit lines behind on their old rows.
ScrollArea ListArea(const ScanScreen& s) {
  const int shift = s.ui.layout.BoxShift;
  const int e = s.ui.layout.ListExtraRows;
  return {static_cast<std::uint8_t>(5 + shift), 18, static_cast<std::uint8_t>(15 + shift + e), 62,
          kScrollFill};
}

// Lines are drawn and tagged only inside the current scan, whatever the cursor row says.
bool InList(const ScanList& list, int i) {
  return i >= 1 && i <= list.ScanCount && i <= ScanCapacity;
}

bool IsTagged(const ScanScreen& s, int i) {
  return InList(s.scanner.list, i) && s.scanner.list.ScanTags[static_cast<std::size_t>(i)] == 's';
}

// Index of the line on the list's first row.
int TopLine(const ScanScreen& s) {
  return s.scanner.ScanCursor - platform::WhereY(s.ui.m()) + 1;
}

void SetAllTags(ScanScreen& s, char tag) {
  for (int i = 1; i <= s.scanner.list.ScanCount; ++i)
    s.scanner.list.ScanTags[static_cast<std::size_t>(i)] = tag;
  auto& m = s.ui.m();
  const int row = platform::WhereY(m);
  const int top = TopLine(s);
  const int last = std::min<int>(top + ScanListRows(s) - 1, s.scanner.list.ScanCount);
  for (int i = top; i <= last; ++i) {
    platform::GoToXY(m, 1, i - top + 1);
    DrawScanLine(s, i);
  }
  platform::GoToXY(m, 1, row);
  DrawScanCursorLine(s, s.scanner.ScanCursor);
}

// The file list with its rows drawn plain, or as the cursor line; the rows of a page past the
// last line are cleared in the colour of the one above.
ListView FileList(ScanScreen& s) {
  return {s.ui,
          ListArea(s),
          ScanListRows(s),
          s.scanner.list.ScanCount,
          [&s](int i, bool cursor) {
            if (cursor) {
              DrawScanCursorLine(s, i);
            } else {
              DrawScanLine(s, i);
            }
          },
          [&s] { platform::ClearToEndOfLine(s.ui.m()); }};
}

// The page from line top, the cursor on its first row.
void DrawScanPage(ScanScreen& s, int top) {
  s.scanner.ScanCursor = top;
  DrawListPage(FileList(s), top);
}

void ShowSampleColors(ScanScreen& s) {
  auto& m = s.ui.m();
  const ColorScheme& c = s.settings.Colors;
  platform::SetTextAttr(m, c.FilesNormal);
  platform::ClearWindow(m);
  platform::WriteLine(m, "NORMAL TEXT COLOR");
  platform::SetTextAttr(m, c.FilesHighlight);
  platform::WriteLine(m, "HI-LITE COLOR");
  platform::SetTextAttr(m, c.FilesNormal);
}

}  // namespace

int ScanListRows(const ScanScreen& s) {
  return 11 + s.ui.layout.ListExtraRows;
}

std::string ScanListText(const ScanList& list, int i) {
  if (!InList(list, i)) return {};
  const auto line = list.ScanLines[static_cast<std::size_t>(i)].view();
  return std::to_string(i) + "  " +
         std::string(line.substr(0, std::min<std::size_t>(39, line.size())));
}

void DrawScanCursorLine(ScanScreen& s, int i) {
  auto& m = s.ui.m();
  const ColorScheme& c = s.settings.Colors;
  platform::SetTextAttr(m, IsTagged(s, i) ? c.FilesTagged : c.FilesHighlight);
  platform::GoToXY(m, 1, platform::WhereY(m));
  platform::ClearToEndOfLine(m);
  platform::WriteGlyphs(m, ScanListText(s.scanner.list, i));
  platform::SetTextAttr(m, c.FilesNormal);
}

void DrawScanLine(ScanScreen& s, int i) {
  auto& m = s.ui.m();
  platform::GoToXY(m, 1, platform::WhereY(m));
  platform::ClearToEndOfLine(m);
  platform::SetTextAttr(m, IsTagged(s, i) ? kPlainTagged : kPlainUntagged);
  platform::WriteGlyphs(m, ScanListText(s.scanner.list, i));
}

void DrawOpeningPage(ScanScreen& s) {
  // The lines are written as they are, in the colour the box was cleared in.
  ListView list = FileList(s);
  list.draw_row = [&s](int i, bool cursor) {
    if (cursor) {
      DrawScanCursorLine(s, i);
    } else {
      platform::WriteGlyphs(s.ui.m(), ScanListText(s.scanner.list, i));
    }
  };
  list.blank_row = {};
  s.scanner.ScanCursor = 1;
  DrawListPage(list, 1);
}

void ScanLineDown(ScanScreen& s) {
  ListStepDown(FileList(s), s.scanner.ScanCursor);
}

void ScanLineUp(ScanScreen& s) {
  ListStepUp(FileList(s), s.scanner.ScanCursor);
}

void ScanPageDown(ScanScreen& s) {
  const int top = TopLine(s);
  const int count = s.scanner.list.ScanCount;
  const int rows = ScanListRows(s);
  // The line after the last one shown, unless the last page then ends at the last line: a
  // step never passes a line that has not been on the screen, nor shows blank rows past the end.
  DrawScanPage(s, std::min(top + rows, std::max(1, count - rows + 1)));
}

void ScanPageUp(ScanScreen& s) {
  const int top = TopLine(s);
  const int rows = ScanListRows(s);
  DrawScanPage(s, top > rows ? top - rows : 1);
}

void ScanToggleTag(ScanScreen& s) {
  if (!InList(s.scanner.list, s.scanner.ScanCursor)) return;
  const auto i = static_cast<std::size_t>(s.scanner.ScanCursor);
  s.scanner.list.ScanTags[i] = s.scanner.list.ScanTags[i] == 's' ? 'r' : 's';
  DrawScanCursorLine(s, s.scanner.ScanCursor);
  ScanLineDown(s);
}

void ScanTagAll(ScanScreen& s) {
  SetAllTags(s, 's');
}

void ScanUntagAll(ScanScreen& s) {
  SetAllTags(s, 'r');
}

void ShowListColors(ScanScreen& s) {
  const int shift = s.ui.layout.BoxShift;
  const int e = s.ui.layout.ListExtraRows;
  const std::uint8_t normal = s.settings.Colors.FilesNormal;
  OpenBox(s.ui, 18, 5 + shift, 64, 17 + shift + e, "", kListBox.title, normal);
  platform::SetTextAttr(s.ui.m(), normal);
  platform::ClearWindow(s.ui.m());
  // Every key shows the samples afresh; Escape, whenever it comes, ends the display.
  for (;;) {
    WaitKey(s.ui);
    ShowSampleColors(s);
    if (s.ui.boxes.LastKey == kEscape) break;
  }
  CloseBox(s.ui);
}

}  // namespace katalox
