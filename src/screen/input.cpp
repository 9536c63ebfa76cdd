#include "screen/input.h"

#include "platform/text_layer.h"
#include "screen/program.h"

namespace katalox {

namespace {

std::uint8_t ButtonsDown(const platform::MouseReport& r) {
  return static_cast<std::uint8_t>((r.left ? kLeftButton : 0) | (r.right ? kRightButton : 0) |
                                   (r.middle ? kMiddleButton : 0));
}

bool IsDown(const platform::MouseReport& r, std::uint8_t button) {
  return (ButtonsDown(r) & button) != 0;
}

}  // namespace

bool KeyWaiting(Program& p) {
  return platform::KeyPressed(p.m());
}

Input ReadKeyInput(Program& p) {
  platform::Machine& m = p.m();
  Input in;
  in.code = platform::ReadKey(m);
  in.kind = InputKind::kKey;
  if (in.code == 0) {
    in.code = platform::ReadKey(m);
    in.kind = InputKind::kExtendedKey;
  }
  return in;
}

Input PollInput(Program& p, InputRules rules) {
  if (!p.mouse.MousePresent) return ReadKeyInput(p);
  if (rules.key_first && KeyWaiting(p)) return ReadKeyInput(p);
  // A look finds something: the program sleeps until a key or a report comes.
  platform::WaitForInput(p.m());
  Input in;
  in.mouse = ReadMouse(p.m());
  // The left button is looked at first when both are down.
  for (std::uint8_t button : {kLeftButton, kRightButton, kMiddleButton}) {
    if ((rules.buttons & button) != 0 && IsDown(in.mouse, button)) {
      in.kind = InputKind::kClick;
      in.button = button;
      in.press = in.mouse;
      in.seen = ButtonsDown(in.mouse);
      return in;
    }
  }
  // Taken first, a key has had its look; the next poll looks again.
  if (!rules.key_first && KeyWaiting(p)) {
    const platform::MouseReport last = in.mouse;
    in = ReadKeyInput(p);
    in.mouse = last;
  }
  return in;
}

Input FollowClick(Program& p, Input press) {
  while (IsDown(press.mouse, press.button)) {
    // Keys typed meanwhile wait in the buffer; only the release ends the click.
    platform::WaitForInput(p.m(), platform::InputWait::MouseOnly);
    press.mouse = ReadMouse(p.m());
    press.seen |= ButtonsDown(press.mouse);
  }
  return press;
}

bool OtherButtonJoined(Program& p, Input& in) {
  const std::uint8_t other = in.button == kLeftButton ? kRightButton : kLeftButton;
  if ((in.seen & other) == 0) return false;
  in.button = other;
  in = FollowClick(p, in);
  return true;
}

Input NextInput(Program& p, InputRules rules) {
  for (;;) {
    const Input in = PollInput(p, rules);
    if (in.IsClick()) {
      const Input click = FollowClick(p, in);
      if (click.InRange() || (rules.anywhere & click.button) != 0) return click;
    } else if (in.kind != InputKind::kNone) {
      return in;
    }
  }
}

}  // namespace katalox
