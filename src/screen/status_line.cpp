#include "screen/status_line.h"

#include <string>

#include "platform/text_layer.h"
#include "screen/colors.h"
#include "screen/program.h"

namespace katalox {

void DrawStatusLine(Program& p) {
  platform::Machine& m = p.m();
  const int row = p.layout.ScreenRows;
  platform::SetWindow(m, 1, row, 80, row);
  platform::SetTextColor(m, kBlack);
  platform::SetTextBackground(m, kBlue);
  platform::ClearWindow(m);
  std::string line = "FILES = " + std::to_string(p.catalog.EntryCount()) +
                     "      ACTIVE DRIVE = " + p.settings.ActiveDrive;
  if (p.mouse.MousePresent) line += "    MOUSE ON";
  platform::WriteText(m, line);
}

}  // namespace katalox
