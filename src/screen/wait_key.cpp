#include "screen/wait_key.h"

#include "common/ascii_case.h"
#include "screen/input.h"
#include "screen/key_codes.h"
#include "screen/screen_services.h"

namespace katalox {

void WaitKey(ScreenServices& ui) {
  Input in = NextInput(ui, kClicksAnywhere);
  MouseState& s = ui.mouse;
  if (s.MousePresent) {
    s.MouseX = in.mouse.x;
    s.MouseY = in.mouse.y;
    s.MouseLeft = in.mouse.left;
    s.MouseMiddle = in.mouse.middle;
    s.MouseRight = in.mouse.right;
  }
  if (in.IsClick()) {
    // A key typed meanwhile wins over the click.
    if (!KeyWaiting(ui)) {
      ui.boxes.LastKey = in.button == kLeftButton ? kEnter : kEscape;
      return;
    }
    in = ReadKeyInput(ui);
  }
  // Here an extended key's scan code is upper-cased too, as the boxes always read it.
  ui.boxes.LastKey = ToUpperAscii(in.code);
}

}  // namespace katalox
