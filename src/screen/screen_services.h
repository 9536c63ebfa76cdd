#pragma once
// What every screen works with, whatever data it shows: the machine, the mouse, the screen
// writer, the pop-up boxes and the layout of the current screen mode.

#include <memory>

#include "devices/mouse_state.h"
#include "devices/screen_writer.h"
#include "platform/machine.h"
#include "screen/box_stack.h"
#include "screen/layout.h"

namespace katalox {

struct ScreenServices {
  std::unique_ptr<platform::Machine> machine;
  MouseState mouse;
  ScreenWriterState writer;
  BoxStackState boxes;
  Layout layout;

  platform::Machine& m() { return *machine; }
  const platform::Machine& m() const { return *machine; }
};

}  // namespace katalox
