#include "screen/wait_key.h"

#include "devices/mouse.h"
#include "platform/text_layer.h"
#include "screen/program.h"
#include "screen/text_case.h"

namespace katalox {

namespace {

std::uint8_t ReadWholeKey(platform::Machine& m) {
  const std::uint8_t key = UpperCaseKey(platform::ReadKey(m));
  if (key != 0) return key;
  return UpperCaseKey(platform::ReadKey(m));
}

}  // namespace

void WaitKey(Program& p) {
  platform::Machine& m = p.m();
  MouseState& s = p.mouse;
  if (!s.MousePresent) {
    p.boxes.LastKey = ReadWholeKey(m);
    return;
  }
  std::uint8_t click = 0;
  const auto read = [&] {
    ReadMouse(m, s.MouseX, s.MouseY, s.MouseLeft, s.MouseMiddle, s.MouseRight);
  };
  for (;;) {
    read();
    if (s.MouseLeft) {
      while (s.MouseLeft) read();
      click = 13;
    } else if (s.MouseRight) {
      while (s.MouseRight) read();
      click = 27;
    }
    if (click != 0 || platform::KeyPressed(m)) break;
  }
  p.boxes.LastKey = platform::KeyPressed(m) ? ReadWholeKey(m) : click;
}

}  // namespace katalox
