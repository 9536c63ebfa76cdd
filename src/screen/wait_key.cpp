#include "screen/wait_key.h"

#include "common/ascii_case.h"
#include "screen/input.h"
#include "screen/key_codes.h"
#include "screen/program.h"

namespace katalox {

void WaitKey(Program& p) {
  Input in = NextInput(p, kClicksAnywhere);
  MouseState& s = p.mouse;
  if (s.MousePresent) {
    s.MouseX = in.mouse.x;
    s.MouseY = in.mouse.y;
    s.MouseLeft = in.mouse.left;
    s.MouseMiddle = in.mouse.middle;
    s.MouseRight = in.mouse.right;
  }
  if (in.IsClick()) {
    // A key typed meanwhile wins over the click.
    if (!KeyWaiting(p)) {
      p.boxes.LastKey = in.button == kLeftButton ? kEnter : kEscape;
      return;
    }
    in = ReadKeyInput(p);
  }
  // Here an extended key's scan code is upper-cased too, as the boxes always read it.
  p.boxes.LastKey = ToUpperAscii(in.code);
}

}  // namespace katalox
