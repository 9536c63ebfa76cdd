/*
 * Runs the whole-catalogue sort inside a busy box; the sort calls back at each partitioning step
 * to redraw a mark there.
 */
#include "catalog/sort_screen.h"

#include <string>

#include "catalog/sorting.h"
#include "platform/text_layer.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/screen_services.h"

namespace katalox {

void SortCatalog(ScreenServices& ui, Catalog& catalog, char key) {
  platform::Machine& m = ui.m();
  OpenBox(ui, 23, 10, 55, 14, "", kBusyBox);
  platform::ClearWindow(m);
  platform::WriteLine(m, "        SORTING");
  SortWholeCatalog(catalog, key, [&m](int i) {
    platform::GoToXY(m, 2, 2);
    // Codes 24 to 27 are the four arrows of CP437: i = 6 gives 26, the right arrow.
    platform::WriteText(m, std::string(1, static_cast<char>(24 + i % 4)));
    platform::PresentThrottled(m);
  });
  for (int n = 0; n < 3; ++n) Beep(ui);
  CloseBox(ui);
}

}  // namespace katalox
