#include "scanner/add_method.h"

#include <cstdint>

#include "devices/mouse.h"
#include "platform/text_layer.h"
#include "scanner/scan_screen.h"
#include "screen/box_stack.h"
#include "screen/program.h"
#include "screen/whole_key.h"

namespace katalox {

namespace {

constexpr char kEscape = 27;

// Typed entry of new catalogue entries: the browser's new-entries mode (5) is called here
// once the browser is part of the program; until then the choice leads back to the menu.
void EnterNewEntries(Program&) {}

// A left click decides by the row it is released on; the right button during it cancels.
// Returns 0 when no click happened.
char ReadClickChoice(Program& p) {
  auto& m = p.m();
  std::uint16_t x = 0, y = 0;
  bool left = false, middle = false, right = false;
  ShowMouse(m);
  ReadMouse(m, x, y, left, middle, right);
  if (!left) return 0;
  bool right_seen = right;
  while (left) {
    ReadMouse(m, x, y, left, middle, right);
    right_seen = right_seen || right;
  }
  if (right_seen) return kEscape;
  const int row = y / 8 + 1;
  return row == 5 ? 'D' : row == 6 ? 'M' : kEscape;
}

// An extended key gives 0, so that no arrow or function key can pass for a letter here.
char ReadChoiceKey(Program& p) {
  const WholeKey key = ReadWholeKey(p.m());
  return key.extended ? 0 : static_cast<char>(key.code);
}

}  // namespace

void ChooseAddMethod(Program& p) {
  auto& m = p.m();
  OpenBox(p, 1, 4, 10, 7, "", 0x1E, 0x14);
  FillWindow(m, 219, 1);
  platform::GoToXY(m, 1, 1);
  platform::SetTextColor(m, 14);
  platform::WriteText(m, "D");
  platform::SetTextColor(m, 15);
  platform::WriteText(m, "isk");
  platform::GoToXY(m, 1, 2);
  platform::SetTextColor(m, 14);
  platform::WriteText(m, "M");
  platform::SetTextColor(m, 15);
  platform::WriteText(m, "anual");

  char choice = 0;
  while (choice != kEscape && choice != 'D' && choice != 'M') {
    if (p.mouse.MousePresent) {
      choice = ReadClickChoice(p);
      if (choice == 0 && platform::KeyPressed(m)) choice = ReadChoiceKey(p);
    } else {
      choice = ReadChoiceKey(p);
    }
  }
  if (p.mouse.MousePresent) HideMouse(m);
  CloseBox(p);

  if (choice == 'D') {
    RunScanScreen(p);
  } else if (choice == 'M') {
    EnterNewEntries(p);
  }
}

}  // namespace katalox
