#pragma once
// The whole state of one katalox run, handed to every operation by reference.

#include <memory>

#include "browser/browse_state.h"
#include "catalog/catalog.h"
#include "config/settings.h"
#include "devices/mouse_state.h"
#include "devices/screen_writer.h"
#include "platform/machine.h"
#include "scanner/scan_list.h"
#include "scanner/scan_screen_state.h"
#include "screen/box_stack.h"
#include "screen/frame_state.h"

namespace katalox {

struct Program {
  std::unique_ptr<platform::Machine> machine;
  MouseState mouse;
  ScreenWriterState writer;
  FrameState frame;
  Layout layout;
  BoxStackState boxes;
  Catalog catalog;
  Settings settings;
  ScanList scan;
  ScanScreenState scan_screen;
  BrowseState browse;
  SearchState search;

  platform::Machine& m() { return *machine; }
};

}  // namespace katalox
