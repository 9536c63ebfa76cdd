#pragma once
// What one BrowseCatalog works on: the catalogue it shows and changes, the colours it shows
// it in, the search that outlives it, and its own state.

#include "browser/browse_state.h"
#include "catalog/catalog.h"
#include "config/settings.h"
#include "screen/screen_services.h"

namespace katalox {

struct BrowseScreen {
  ScreenServices& ui;
  Catalog& catalog;
  const Settings& settings;
  SearchState& search;
  BrowseState state;
};

}  // namespace katalox
