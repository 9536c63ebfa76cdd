#include "frame/sort_choice.h"

#include <cstdint>

#include "catalog/sorting.h"
#include "devices/mouse.h"
#include "devices/text_windows.h"
#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/program.h"
#include "screen/whole_key.h"

namespace katalox {

namespace {

constexpr std::uint8_t kEscape = 27;
constexpr int kYellow = 14;
constexpr std::uint16_t kDiskLineY = 32;  // screen row 5
constexpr std::uint16_t kFileLineY = 40;  // screen row 6

// A left click over columns 10 to 15 picks the line it is released on; any
// other left click, or a release off both lines, closes the box.
std::uint8_t ChoiceFromClick(platform::Machine& m, std::uint16_t x) {
  if (x < 69 || x > 119) return kEscape;
  std::uint16_t y = 0;
  bool left = true, middle = false, right = false;
  while (left) ReadMouse(m, x, y, left, middle, right);
  HideMouse(m);
  if (y == kDiskLineY) return 'D';
  if (y == kFileLineY) return 'F';
  return kEscape;
}

std::uint8_t ReadChoice(Program& p) {
  platform::Machine& m = p.m();
  for (;;) {
    std::uint8_t choice = 0;
    if (p.mouse.MousePresent) {
      ShowMouse(m);
      std::uint16_t x = 0, y = 0;
      bool left = false, middle = false, right = false;
      ReadMouse(m, x, y, left, middle, right);
      if (left) {
        choice = ChoiceFromClick(m, x);
      } else if (platform::KeyPressed(m)) {
        const WholeKey k = ReadWholeKey(m);
        if (!k.extended) choice = k.code;
      }
    } else {
      const WholeKey k = ReadWholeKey(m);
      if (!k.extended) choice = k.code;
    }
    if (choice == 'D' || choice == 'F' || choice == kEscape) return choice;
  }
}

}  // namespace

void ChooseSort(Program& p) {
  platform::Machine& m = p.m();
  OpenBox(p, 10, 4, 20, 7, "", 0x1E, 0x14);
  FillWindow(m, 0xDB, 0x01);
  platform::GoToXY(m, 1, 1);
  platform::SetTextColor(m, kYellow);
  platform::WriteText(m, "D");
  platform::SetTextColor(m, p.frame.MenuHotColor);
  platform::WriteText(m, "isk");
  platform::GoToXY(m, 1, 2);
  platform::SetTextColor(m, kYellow);
  platform::WriteText(m, "F");
  platform::SetTextColor(m, p.frame.MenuHotColor);
  platform::WriteText(m, "ile");
  const std::uint8_t choice = ReadChoice(p);
  CloseBox(p);
  if (choice != kEscape) SortCatalog(p, static_cast<char>(choice));
}

}  // namespace katalox
