#include "printing/print_menu.h"

#include <cstdint>

#include "common/ascii_case.h"
#include "devices/text_windows.h"
#include "platform/mouse_driver.h"
#include "platform/text_layer.h"
#include "printing/column_reports.h"
#include "printing/disk_label.h"
#include "printing/print_screen.h"
#include "printing/printer_setup.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/glyphs.h"
#include "screen/input.h"
#include "screen/key_codes.h"
#include "screen/scroll.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

constexpr std::uint8_t kFillAttr = Attr(kBlue, kBlack);

// Selection codes, as the keys give them after the reduction by 48.
constexpr std::int16_t kOneColumn = 1;
constexpr std::int16_t kTwoColumns = 2;
constexpr std::int16_t kThreeColumns = 3;
constexpr std::int16_t kSevenColumns = 7;
constexpr std::int16_t kTagged = 'E' - 48;  // 21
constexpr std::int16_t kLabels = 'L' - 48;  // 28
constexpr std::int16_t kSetup = 'S' - 48;   // 35

// The mouse is held on the box's first inside column and its eight inside rows.
constexpr std::uint16_t kMouseX = 420;
constexpr std::uint16_t kMouseTop = 32;
constexpr std::uint16_t kMouseBottom = 88;

struct MenuRow {
  const char* before;  // in white
  const char* hot;     // in yellow
  const char* after;   // in white
};
constexpr MenuRow kRows[] = {
    {"", "1", "COLUMN"},        {"", "2", "COLUMNS"},
    {"", "3", "COLUMNS"},       {"", "7", "COLUMNS"},
    {"S", "E", "lected Files"}, {"", "S", "etup PRINTER"},
    {"", "L", "abel PRINT"},    {"", "ESC", ""},
};

void DrawMenu(platform::Machine& m) {
  FillWindow(m, kFullBlock, kFillAttr);
  int row = 1;
  for (const MenuRow& r : kRows) {
    platform::GoToXY(m, 1, row++);
    platform::SetTextColor(m, kWhite);
    platform::WriteText(m, r.before);
    platform::SetTextColor(m, kYellow);
    platform::WriteText(m, r.hot);
    platform::SetTextColor(m, kWhite);
    platform::WriteText(m, r.after);
  }
}

// The selection of a left click by the pointer's row, in driver units.
std::int16_t ClickSelection(std::uint16_t y) {
  if (y >= 25 && y <= 32) return '1';
  if (y >= 33 && y <= 40) return '2';
  if (y >= 41 && y <= 48) return '3';
  if (y >= 49 && y <= 56) return '7';
  if (y >= 57 && y <= 64) return 'E';
  if (y >= 65 && y <= 72) return 'S';
  if (y >= 73 && y <= 80) return 'L';
  return kEscape;
}

// One selection before the reduction: a left click on a row, or a key upper-cased.  An
// extended key gives its 0 first, which only beeps, and then its scan code.
std::int16_t ReadSelection(ScreenServices& ui) {
  platform::Machine& m = ui.m();
  Input in;
  if (ui.mouse.MousePresent) {
    platform::ShowMouse(m);
    platform::SetMouseXRange(m, kMouseX, kMouseX);
    platform::SetMouseYRange(m, kMouseBottom, kMouseTop);
    in = NextInput(ui, {.buttons = kLeftButton});
    if (in.IsClick() && KeyWaiting(ui)) in = ReadKeyInput(ui);
    if (in.IsClick()) return ClickSelection(in.mouse.y);
  } else {
    in = ReadKeyInput(ui);
  }
  if (in.IsExtended()) Beep(ui);
  return ToUpperAscii(in.code);
}

void CloseReportBoxes(ScreenServices& ui) {
  if (ui.mouse.MousePresent) platform::HideMouse(ui.m());
  CloseBox(ui);
  CloseBox(ui);
}

}  // namespace

void PrintMenu(ScreenServices& ui, Catalog& catalog, Settings& settings) {
  PrintScreen s{ui, catalog, settings};
  platform::Machine& m = ui.m();
  OpenBox(ui, 52, 4, 70, 13, "", kChoiceBox);
  DrawMenu(m);
  std::int16_t& selection = settings.PrintSelection;
  for (;;) {
    selection = ReadSelection(ui);
    // Keys above Escape (27) come down by 48, so "1" gives 1 and "E" 21; control keys are
    // taken as they are and Ctrl+A, Ctrl+B, Ctrl+C, Ctrl+G and Ctrl+U choose the reports too.
    if (selection > kEscape) selection = static_cast<std::int16_t>(selection - 48);
    switch (selection) {
      case kOneColumn:
        PrintOneColumnReport(s);
        CloseReportBoxes(ui);
        break;
      case kTwoColumns:
        PrintTwoColumnReport(s);
        CloseReportBoxes(ui);
        break;
      case kThreeColumns:
        PrintThreeColumnReport(s);
        CloseReportBoxes(ui);
        break;
      case kSevenColumns:
        PrintSevenColumnReport(s);
        CloseReportBoxes(ui);
        break;
      case kTagged:
        PrintTaggedReport(s);
        CloseReportBoxes(ui);
        break;
      case kSetup:
        PrinterSetup(ui, settings);
        break;
      case kLabels:
        PrintDiskLabel(s);
        break;
      case kEscape:
        if (ui.mouse.MousePresent) platform::HideMouse(m);
        CloseBox(ui);
        return;
      default:
        Beep(ui);
        break;
    }
  }
}

}  // namespace katalox
