#include "frame/sort_choice.h"

#include <cstdint>

#include "catalog/sort_screen.h"
#include "common/ascii_case.h"
#include "devices/text_windows.h"
#include "frame/program.h"
#include "platform/mouse_driver.h"
#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/glyphs.h"
#include "screen/input.h"
#include "screen/key_codes.h"

namespace katalox {

namespace {

constexpr std::uint16_t kDiskLineY = 32;  // screen row 5
constexpr std::uint16_t kFileLineY = 40;  // screen row 6

// A left click pressed over columns 10 to 15 picks the line it is released on; any other
// left click, or a release off both lines (also one off the screen, held at its edge),
// closes the box.
std::uint8_t ChoiceFromClick(Program& p, const Input& in) {
  if (in.press.x < 69 || in.press.x > 119) return kEscape;
  const Input click = FollowClick(p.ui, in);
  HideMouse(p.m());
  if (!click.InRange()) return kEscape;
  if (click.mouse.y == kDiskLineY) return 'D';
  if (click.mouse.y == kFileLineY) return 'F';
  return kEscape;
}

std::uint8_t ReadChoice(Program& p) {
  for (;;) {
    if (p.ui.mouse.MousePresent) ShowMouse(p.m());
    const Input in = PollInput(p.ui, {.buttons = kLeftButton});
    std::uint8_t choice = 0;
    if (in.IsClick()) {
      choice = ChoiceFromClick(p, in);
    } else if (in.IsKey()) {
      choice = ToUpperAscii(in.code);
    }
    if (choice == 'D' || choice == 'F' || choice == kEscape) return choice;
  }
}

}  // namespace

void ChooseSort(Program& p) {
  platform::Machine& m = p.m();
  OpenBox(p.ui, 10, 4, 20, 7, "", kChoiceBox);
  FillWindow(m, kFullBlock, Attr(kBlue, kBlack));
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
  CloseBox(p.ui);
  if (choice != kEscape) SortCatalog(p.ui, p.catalog, static_cast<char>(choice));
}

}  // namespace katalox
