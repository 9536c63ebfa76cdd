#include "frame/add_method.h"

#include <cstdint>

#include "browser/browse_catalog.h"
#include "common/ascii_case.h"
#include "frame/program.h"
#include "platform/mouse_driver.h"
#include "platform/text_layer.h"
#include "scanner/scan_screen.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/glyphs.h"
#include "screen/input.h"
#include "screen/key_codes.h"

namespace katalox {

namespace {

// Typed entry of new catalogue entries: the browser without its list.
void EnterNewEntries(Program& p) {
  BrowseCatalog(p.ui, p.catalog, p.settings, p.search, kNewEntriesMode);
}

// A left click decides by the row it is released on; the right button during it, or a
// release off the screen (held at its edge), cancels.
char ClickChoice(Program& p, const Input& press) {
  const Input click = FollowClick(p.ui, press);
  if ((click.seen & kRightButton) != 0 || !click.InRange()) return kEscape;
  return click.Row() == 5 ? 'D' : click.Row() == 6 ? 'M' : kEscape;
}

// An extended key gives 0, so that no arrow or function key can pass for a letter here.
char ChoiceKey(const Input& key) {
  return key.IsKey() ? static_cast<char>(ToUpperAscii(key.code)) : 0;
}

}  // namespace

void ChooseAddMethod(Program& p) {
  auto& m = p.m();
  OpenBox(p.ui, 1, 4, 10, 7, "", kChoiceBox);
  FillWindow(m, kFullBlock, Attr(kBlue, kBlack));
  platform::GoToXY(m, 1, 1);
  platform::SetTextColor(m, kYellow);
  platform::WriteText(m, "D");
  platform::SetTextColor(m, kWhite);
  platform::WriteText(m, "isk");
  platform::GoToXY(m, 1, 2);
  platform::SetTextColor(m, kYellow);
  platform::WriteText(m, "M");
  platform::SetTextColor(m, kWhite);
  platform::WriteText(m, "anual");

  char choice = 0;
  while (choice != kEscape && choice != 'D' && choice != 'M') {
    if (p.ui.mouse.MousePresent) ShowMouse(m);
    const Input in = PollInput(p.ui, {.buttons = kLeftButton});
    choice = in.IsClick() ? ClickChoice(p, in) : ChoiceKey(in);
  }
  if (p.ui.mouse.MousePresent) HideMouse(m);
  CloseBox(p.ui);

  if (choice == 'D') {
    RunScanScreen(p.ui, p.scanner, p.catalog, p.settings);
  } else if (choice == 'M') {
    EnterNewEntries(p);
  }
}

}  // namespace katalox
