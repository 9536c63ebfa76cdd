/*
 * Builds one line of text and writes it over the bottom row of the screen.
 */
#include "screen/status_line.h"

#include <string>

#include "platform/text_layer.h"
#include "screen/colors.h"
#include "screen/screen_services.h"

namespace katalox {

void DrawStatusLine(ScreenServices& ui, int entry_count, char active_drive) {
  platform::Machine& m = ui.m();
  const int row = ui.layout.ScreenRows;
  // Set first, this one-row window keeps the clear below to the status row: row 25 when ScreenRows
  // is 25.
  platform::SetWindow(m, 1, row, 80, row);
  platform::SetTextColor(m, kBlack);
  platform::SetTextBackground(m, kBlue);
  platform::ClearWindow(m);
  std::string line =
      "FILES = " + std::to_string(entry_count) + "      ACTIVE DRIVE = " + active_drive;
  if (ui.mouse.MousePresent) line += "    MOUSE ON";
  platform::WriteText(m, line);
}

}  // namespace katalox
