#include "frame/main_menu.h"

#include <array>
#include <cstdint>
#include <string>

#include "browser/browse_catalog.h"
#include "catalog/load_and_save.h"
#include "common/ascii_case.h"
#include "config/configure_screen.h"
#include "devices/text_windows.h"
#include "frame/add_method.h"
#include "frame/help_screen.h"
#include "frame/program.h"
#include "frame/screen_mode.h"
#include "frame/sort_choice.h"
#include "platform/mouse_driver.h"
#include "platform/text_layer.h"
#include "printing/print_menu.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/glyphs.h"
#include "screen/input.h"
#include "screen/key_codes.h"
#include "screen/status_line.h"

namespace katalox {

namespace {

constexpr std::uint8_t kBackgroundChar = kLightShade;
constexpr std::uint8_t kBackgroundAttr = Attr(kLightBlue, kBlue);
constexpr std::uint16_t kMenuBarY = 8;  // row 2 in driver units

struct MenuWord {
  const char* hot;
  const char* rest;
};
// Each word's hot letter and the text up to the next hot letter, from column 2.
constexpr std::array<MenuWord, 8> kMenuWords = {{{"A", "dd     "},
                                                 {"S", "ort     "},
                                                 {"E", "dit     "},
                                                 {"C", "onfigure      "},
                                                 {"H", "elp      "},
                                                 {"P", "rint      Sa"},
                                                 {"v", "e      E"},
                                                 {"x", "it"}}};

struct ClickRange {
  std::uint16_t from, to;
  char key;
};
constexpr std::array<ClickRange, 8> kMenuClicks = {{{4, 24, 'A'},
                                                    {64, 96, 'S'},
                                                    {136, 168, 'E'},
                                                    {208, 280, 'C'},
                                                    {328, 360, 'H'},
                                                    {408, 448, 'P'},
                                                    {496, 528, 'V'},
                                                    {576, 608, 'X'}}};

std::uint8_t MenuKeyAt(std::uint16_t x) {
  for (const ClickRange& r : kMenuClicks) {
    if (x >= r.from && x <= r.to) return static_cast<std::uint8_t>(r.key);
  }
  return '?';
}

void ShowSorryBox(Program& p) {
  platform::Machine& m = p.m();
  const int top = p.ui.layout.BoxShift + p.ui.layout.ListExtraRows + 10;
  OpenBox(p.ui, 18, top, 64, top + 4, "SORRY", kNoteBox);
  platform::ClearWindow(m);
  platform::WriteLine(m, "         CAN NOT CHANGE MODES AFTER");
  platform::WriteLine(m, "              FILES ARE ADDED");
  platform::WriteText(m, "          PRESS ENTER TO CONTINUE!");
  ReadKeyInput(p.ui);
  CloseBox(p.ui);
}

// Runs the command of a key; false when the key is none.
bool RunCommand(Program& p, std::uint8_t key) {
  switch (key) {
    case 'S':
      ChooseSort(p);
      return true;
    case 'H':
      ShowHelp(p.ui);
      return true;
    case 'V':
      SaveCatalog(p.ui, p.catalog, p.frame.ProgramDrive);
      return true;
    case 'X':
      p.frame.ExitRequested = true;
      return true;
    case 'M':
      SwitchScreenModeCommand(p);
      return true;
    case 'A':
      ChooseAddMethod(p);
      return true;
    case 'C':
      RunConfigureScreen(p.ui, p.settings, p.catalog);
      return true;
    case 'E':
      BrowseCatalog(p.ui, p.catalog, p.settings, p.search, kBrowseMode);
      return true;
    case 'P':
      PrintMenu(p.ui, p.catalog, p.settings);
      return true;
    default:
      return false;
  }
}

}  // namespace

void DrawMainScreen(Program& p) {
  platform::Machine& m = p.m();
  const int rows = p.ui.layout.ScreenRows;
  platform::ClearWindow(m);
  platform::SetWindow(m, 1, 4, 80, rows);
  FillWindow(m, kBackgroundChar, kBackgroundAttr);
  DrawStatusLine(p.ui, p.catalog.EntryCount(), p.settings.ActiveDrive);
  platform::SetWindow(m, 1, 1, 80, rows - 1);
  OpenBox(p.ui, 1, 1, 80, 3, "  KATALOX by BRELLIN ", kMenuBarBox);
  platform::SetTextColor(m, kYellow);
  platform::SetTextBackground(m, kBlue);
  platform::ClearWindow(m);
  for (const MenuWord& w : kMenuWords) {
    platform::SetTextColor(m, p.frame.MenuHotColor);
    platform::WriteText(m, w.hot);
    platform::SetTextColor(m, p.frame.MenuTextColor);
    platform::WriteText(m, w.rest);
  }
  platform::ClearToEndOfLine(m);
  if (p.ui.mouse.MousePresent) {
    ResetMouse(m);
    ShowMouse(m);
  }
}

void MainMenuStep(Program& p) {
  platform::Machine& m = p.m();
  const bool mouse = p.ui.mouse.MousePresent;
  platform::SetTextBackground(m, kBlue);
  std::uint8_t& key = p.ui.boxes.LastKey;
  key = '?';
  if (mouse) ShowMouse(m);
  // Only a left click released on the menu bar counts, as the key of the word under it.
  Input in;
  while (key == '?') {
    in = NextInput(p.ui, {.buttons = kLeftButton});
    if (in.IsClick()) {
      if (in.mouse.y == kMenuBarY) key = MenuKeyAt(in.mouse.x);
    } else {
      key = in.IsKey() ? ToUpperAscii(in.code) : 0;
      break;
    }
  }
  if (in.IsExtended()) {
    key = in.code;
    if (key == kF1) {
      ShowHelp(p.ui);
    } else {
      Beep(p.ui);
    }
    return;
  }
  if (mouse) HideMouse(m);
  if (RunCommand(p, key) && mouse) {
    ResetMouse(m);
    ShowMouse(m);
  }
}

void RunMainMenu(Program& p) {
  p.frame.ExitRequested = false;
  DrawMainScreen(p);
  // A first start, with dks.cfg just written with defaults, opens the configure screen once.
  if (p.frame.ConfigMissing) RunConfigureScreen(p.ui, p.settings, p.catalog);
  p.frame.ConfigMissing = false;
  while (!p.frame.ExitRequested) MainMenuStep(p);
}

void SwitchScreenModeCommand(Program& p) {
  if (p.catalog.CatalogChanged) {
    ShowSorryBox(p);
    return;
  }
  platform::Machine& m = p.m();
  CloseBox(p.ui);
  platform::SetWindow(m, 1, 1, 80, m.video.rows);
  platform::ClearWindow(m);
  SetScreenMode(p.ui, p.frame);
  CursorOff(p.ui);
  DrawMainScreen(p);
}

}  // namespace katalox
