#pragma once
// The print menu: the four column reports, the tagged-entries report, the printer set-up and
// the disk labels, until Escape.

#include "catalog/catalog.h"
#include "config/settings.h"

namespace katalox {

struct ScreenServices;

void PrintMenu(ScreenServices& ui, Catalog& catalog, Settings& settings);

}  // namespace katalox
