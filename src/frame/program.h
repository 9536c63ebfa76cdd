#pragma once
// The whole of one katalox run: the screen services, and each subsystem's own state, which
// the frame hands to the screens that work on it.

#include "browser/browse_state.h"
#include "catalog/catalog.h"
#include "config/settings.h"
#include "frame/frame_state.h"
#include "scanner/scanner.h"
#include "screen/screen_services.h"

namespace katalox {

struct Program {
  ScreenServices ui;
  FrameState frame;
  Catalog catalog;
  Settings settings;
  Scanner scanner;
  SearchState search;  // the browser's, kept from one browse to the next

  platform::Machine& m() { return ui.m(); }
  const platform::Machine& m() const { return ui.m(); }
};

}  // namespace katalox
