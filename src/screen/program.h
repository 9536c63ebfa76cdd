#pragma once
// The whole state of one katalox run, handed to every operation by reference.

#include "browser/browse_state.h"
#include "catalog/catalog.h"
#include "config/settings.h"
#include "scanner/scanner.h"
#include "screen/frame_state.h"
#include "screen/screen_services.h"

namespace katalox {

struct Program : ScreenServices {
  FrameState frame;
  Catalog catalog;
  Settings settings;
  Scanner scanner;
  SearchState search;
};

}  // namespace katalox
