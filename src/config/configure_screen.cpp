#include "config/configure_screen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/sort_screen.h"
#include "common/ascii_case.h"
#include "config/color_setup.h"
#include "config/settings_load_save.h"
#include "platform/mouse_driver.h"
#include "platform/text_layer.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/input.h"
#include "screen/key_codes.h"
#include "screen/status_line.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

// Extended keys arrive as their scan codes, which are also the codes of "H", "P", "M", "K"
// and ";": one table serves both.
static_assert(kUp == 'H' && kDown == 'P' && kRight == 'M' && kLeft == 'K' && kF1 == ';');
constexpr std::uint8_t kSave = 'S';

constexpr int kFirstLine = 1;
constexpr int kLastLine = 7;
constexpr int kDriveLine = 1, kSnowLine = 2, kSubdirLine = 3, kDiskLine = 4, kColorsLine = 5,
              kVolumeLine = 6, kSortLine = 7;
constexpr int kValueColumn = 17;
constexpr int kValueWidth = 5;           // columns 17 to 21, the last inside the settings box
constexpr std::size_t kWidestValue = 6;  // a disk number of -10000 or below

// The pointer stays on the values: screen column 50, rows 5 to 11.
constexpr std::uint16_t kPointerX = 392;
constexpr std::uint16_t kPointerTopY = 32;
constexpr std::uint16_t kPointerBottomY = 80;
constexpr int kRowsAboveFirstLine = 4;

constexpr BoxStyle kSettingsBox{Attr(kGreen, kBlack), Attr(kBlack, kGreen)};
constexpr BoxStyle kConfigureHelpBox{Attr(kRed, kBlack), Attr(kRed, kBlack)};

constexpr std::array<std::string_view, kLastLine> kLabels = {
    "DEFAULT DRIVE : ", "CHECK    SNOW : ", "SUB DIRECTORY : ", "CURRENT DISK# : ",
    "CHANGE COLORS : ", "CHANGE VOLUME : ", "SORT       ON : "};

// The keys box's last four inside rows, left visible below the settings box.
constexpr int kKeysFirstRow = 9;
constexpr std::array<std::string_view, 4> kKeysLines = {
    " \x18 \x19 \x1A \x1B TO CHANGE", "    ESC to EXIT", "    S  to  SAVE", "    F1 for HELP"};

constexpr std::array<std::string_view, 11> kHelpLines = {
    "  CHANGE   ACTIVE   DRIVE ->", "  CHECK   FOR   SNOW      ->", "  INCLUDE SUB DIRECTORIES ->",
    "  CHANGE  CURRENT  DISK # ->", "  CHANGE COLORS           ->", "  AUTO WRITE VOLUME  DISK ->",
    "    WILL CHANGE VOL-NAME",     "     TO CURRENT DISK #.",      "",
    "  ESCAPE WILL RETAIN CHANGES", "      FOR THE SESSION. "};

// The pointer moves only up and down the values' column.
void ConfinePointer(platform::Machine& m) {
  SetMouseXRange(m, kPointerX, kPointerX);
  SetMouseYRange(m, kPointerBottomY, kPointerTopY);
}

void UsualColors(platform::Machine& m) {
  platform::SetTextColor(m, kYellow);
  platform::SetTextBackground(m, kBlue);
}

std::string ValueText(const ConfigureScreen& screen, int line) {
  const Settings& s = screen.settings;
  switch (line) {
    case kDriveLine:
      return std::string(1, s.ActiveDrive);
    case kSnowLine:
      return std::string(1, s.CheckSnow);
    case kSubdirLine:
      return std::string(1, s.IncludeSubdirs);
    case kDiskLine:
      return std::to_string(screen.catalog.NextDiskNumber);
    case kColorsLine:
      return "*";
    case kVolumeLine:
      return std::string(1, s.AutoVolumeLabel);
    default:
      if (s.SortOrder == 'F') return "FILE";
      if (s.SortOrder == 'D') return "DISK";
      return std::string(1, s.SortOrder);  // a hand-edited dks.cfg: show what it holds
  }
}

// The field is cleared first, so a shorter value (10000 stepped to 9999) leaves no digit
// behind.  A value wider than its five columns (a disk number of -10000 or below) starts on
// the blank that ends the label, so that it stays whole inside the frame; a narrower one puts
// that blank back.  Without a mouse the current line's value stands out; the text cursor
// ends after the value and the colours are the box's again.
void DrawValue(ConfigureScreen& s, int line, bool current) {
  platform::Machine& m = s.ui.m();
  const std::string value = ValueText(s, line).substr(0, kWidestValue);
  const int wider = std::max(0, static_cast<int>(value.size()) - kValueWidth);
  const std::string_view label = kLabels[static_cast<std::size_t>(line - 1)];
  UsualColors(m);
  platform::GoToXY(m, kValueColumn - 1, line);
  platform::WriteText(m, label.substr(label.size() - 1));
  platform::ClearToEndOfLine(m);
  platform::GoToXY(m, kValueColumn - wider, line);
  if (current && !s.ui.mouse.MousePresent) {
    platform::SetTextColor(m, kBlue);
    platform::SetTextBackground(m, kYellow);
  }
  platform::WriteText(m, value);
  UsualColors(m);
}

void MoveToLine(ConfigureScreen& s, int line) {
  DrawValue(s, s.line, false);
  s.line = line;
  if (s.ui.mouse.MousePresent) {
    SetMousePos(s.ui.m(), kPointerX, static_cast<std::uint16_t>((line + 3) * 8));
  }
  DrawValue(s, line, true);
}

// A click steps the value under the pointer: left as Left, right as Right, taken at the
// release; the other button pressed meanwhile makes it Escape, once that button is up too.
// A key counts upper-cased, an extended key by its scan code upper-cased the same way.
std::uint8_t ReadKeyOrClick(ConfigureScreen& s) {
  Input in = NextInput(s.ui);
  if (!in.IsClick()) return ToUpperAscii(in.code);
  const std::uint8_t step = in.button == kLeftButton ? kLeft : kRight;
  const bool escape = OtherButtonJoined(s.ui, in);
  s.line = std::clamp(in.Row() - kRowsAboveFirstLine, kFirstLine, kLastLine);
  platform::GoToXY(s.ui.m(), kValueColumn, s.line);
  return escape ? kEscape : step;
}

void ActOnKey(ConfigureScreen& s, std::uint8_t key) {
  switch (key) {
    case kUp:
      MoveToLine(s, s.line == kFirstLine ? kLastLine : s.line - 1);
      break;
    case kDown:
      MoveToLine(s, s.line == kLastLine ? kFirstLine : s.line + 1);
      break;
    case kRight:
      StepSettingForward(s);
      break;
    case kLeft:
      StepSettingBack(s);
      break;
    case kF1:
      ShowConfigureHelp(s.ui);
      break;
    case kEscape:
      s.done = true;
      break;
    case kSave:
      // A failed write has told the user why; the settings stay in force for this run.
      WriteSettingsFile(s.ui, s.settings, false);
      s.done = true;
      break;
    default:
      Beep(s.ui);
      break;
  }
}

char ToggleOrYes(char c) {
  return c == 'Y' ? 'N' : 'Y';
}

char Toggle(char c, char a, char b) {
  if (c == a) return b;
  if (c == b) return a;
  return c;
}

// Both directions of the lines that have only two values (and the colours line).
void StepBothWays(ConfigureScreen& s) {
  Settings& st = s.settings;
  switch (s.line) {
    case kSnowLine:
      st.CheckSnow = ToggleOrYes(st.CheckSnow);
      break;
    case kSubdirLine:
      st.IncludeSubdirs = Toggle(st.IncludeSubdirs, 'Y', 'N');
      break;
    case kColorsLine:
      RunColorSetup(s.ui, s.settings);
      if (s.ui.mouse.MousePresent) ConfinePointer(s.ui.m());
      break;
    case kVolumeLine:
      st.AutoVolumeLabel = ToggleOrYes(st.AutoVolumeLabel);
      break;
    case kSortLine:
      st.SortOrder = Toggle(st.SortOrder, 'F', 'D');
      s.catalog.ResortPending = true;
      break;
    default:
      break;
  }
}

}  // namespace

void StepSettingForward(ConfigureScreen& s) {
  Settings& st = s.settings;
  if (s.line == kDriveLine) {
    const char c = st.ActiveDrive;
    st.ActiveDrive = c < 'A' || c >= 'D' ? 'A' : static_cast<char>(c + 1);
  } else if (s.line == kDiskLine) {
    if (s.catalog.NextDiskNumber < 9999) ++s.catalog.NextDiskNumber;
  } else {
    StepBothWays(s);
  }
  DrawValue(s, s.line, true);
}

void StepSettingBack(ConfigureScreen& s) {
  Settings& st = s.settings;
  if (s.line == kDriveLine) {
    const char c = st.ActiveDrive;
    st.ActiveDrive = c <= 'A' ? 'D' : static_cast<char>(c - 1);
  } else if (s.line == kDiskLine) {
    if (s.catalog.NextDiskNumber > 1) --s.catalog.NextDiskNumber;
  } else {
    StepBothWays(s);
  }
  DrawValue(s, s.line, true);
}

void ShowConfigureHelp(ScreenServices& ui) {
  platform::Machine& m = ui.m();
  const std::uint8_t saved = platform::TextAttr(m);
  OpenBox(ui, 1, 4, 32, 16, "", kConfigureHelpBox);
  platform::SetTextColor(m, kYellow);
  platform::SetTextBackground(m, kBlack);
  platform::ClearWindow(m);
  for (std::size_t i = 0; i < kHelpLines.size(); ++i) {
    platform::GoToXY(m, 1, static_cast<int>(i) + 1);
    platform::WriteText(m, kHelpLines[i]);
  }
  WaitKey(ui);
  CloseBox(ui);
  platform::SetTextAttr(m, saved);
}

void RunConfigureScreen(ScreenServices& ui, Settings& settings, Catalog& catalog) {
  platform::Machine& m = ui.m();
  const bool mouse = ui.mouse.MousePresent;
  settings.ActiveDrive = ToUpperAscii(settings.ActiveDrive);
  if (mouse) HideMouse(m);

  OpenBox(ui, 33, 4, 55, 17, "", kSettingsBox);
  platform::SetTextColor(m, kWhite);
  platform::SetTextBackground(m, kRed);
  platform::ClearWindow(m);
  for (std::size_t i = 0; i < kKeysLines.size(); ++i) {
    platform::GoToXY(m, 1, kKeysFirstRow + static_cast<int>(i));
    platform::WriteText(m, kKeysLines[i]);
  }

  OpenBox(ui, 33, 4, 55, 12, "", kSettingsBox);
  ConfigureScreen s{ui, settings, catalog};
  if (mouse) ShowMouse(m);
  UsualColors(m);
  platform::ClearWindow(m);
  for (int line = kFirstLine; line <= kLastLine; ++line) {
    platform::GoToXY(m, 1, line);
    platform::WriteText(m, kLabels[static_cast<std::size_t>(line - 1)]);
    DrawValue(s, line, false);
  }

  if (mouse) {
    ConfinePointer(m);
    ShowMouse(m);
    SetMousePos(m, kPointerX, kPointerTopY);
    platform::GoToXY(m, kValueColumn, s.line);
  } else {
    DrawValue(s, s.line, true);
  }

  while (!s.done) {
    const std::uint8_t key = ReadKeyOrClick(s);
    if (mouse) HideMouse(m);
    ActOnKey(s, key);
    if (mouse) ShowMouse(m);
  }

  if (mouse) HideMouse(m);
  CloseBox(ui);
  CloseBox(ui);
  DrawStatusLine(ui, catalog.EntryCount(), settings.ActiveDrive);
  if (catalog.ResortPending && catalog.EntryCount() >= 1) {
    SortCatalog(ui, catalog, settings.SortOrder);
  }
  if (mouse) ResetMouse(m);
}

}  // namespace katalox
