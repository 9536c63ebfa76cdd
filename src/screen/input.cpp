#include "screen/input.h"

#include "platform/text_layer.h"
#include "screen/screen_services.h"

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

bool KeyWaiting(ScreenServices& ui) {
  return platform::KeyPressed(ui.m());
}

Input ReadKeyInput(ScreenServices& ui) {
  platform::Machine& m = ui.m();
  Input in;
  in.code = platform::ReadKey(m);
  in.kind = InputKind::kKey;
  if (in.code == 0) {
    in.code = platform::ReadKey(m);
    in.kind = InputKind::kExtendedKey;
  }
  return in;
}

Input PollInput(ScreenServices& ui, InputRules rules) {
  if (!ui.mouse.MousePresent) return ReadKeyInput(ui);
  if (rules.key_first && KeyWaiting(ui)) return ReadKeyInput(ui);
  // A look finds something: the program sleeps until a key or a report comes.
  platform::WaitForInput(ui.m());
  Input in;
  in.mouse = ReadMouse(ui.m());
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
  if (!rules.key_first && KeyWaiting(ui)) {
    const platform::MouseReport last = in.mouse;
    in = ReadKeyInput(ui);
    in.mouse = last;
  }
  return in;
}

Input FollowClick(ScreenServices& ui, Input press) {
  while (IsDown(press.mouse, press.button)) {
    // Keys typed meanwhile wait in the buffer; only the release ends the click.
    platform::WaitForInput(ui.m(), platform::InputWait::MouseOnly);
    press.mouse = ReadMouse(ui.m());
    press.seen |= ButtonsDown(press.mouse);
  }
  return press;
}

bool OtherButtonJoined(ScreenServices& ui, Input& in) {
  const std::uint8_t other = in.button == kLeftButton ? kRightButton : kLeftButton;
  if ((in.seen & other) == 0) return false;
  in.button = other;
  in = FollowClick(ui, in);
  return true;
}

Input NextInput(ScreenServices& ui, InputRules rules) {
  for (;;) {
    const Input in = PollInput(ui, rules);
    if (in.IsClick()) {
      const Input click = FollowClick(ui, in);
      if (click.InRange() || (rules.anywhere & click.button) != 0) return click;
    } else if (in.kind != InputKind::kNone) {
      return in;
    }
  }
}

}  // namespace katalox
