#include "frame/screen_mode.h"

#include "devices/screen_writer.h"
#include "platform/text_layer.h"
#include "screen/screen_services.h"

namespace katalox {

std::uint8_t DetectAdapter(platform::Machine& m) {
  return platform::IdentifyAdapter(m);
}

void SetScreenMode(ScreenServices& ui, FrameState& f) {
  Layout& l = ui.layout;
  if (f.CgaModeOnly) {
    // The preview rows stay as they were: they only matter in the taller layouts.
    f.InCgaMode = true;
    l.ScreenRows = kLayout25.ScreenRows;
    l.BoxShift = kLayout25.BoxShift;
    l.ListExtraRows = kLayout25.ListExtraRows;
    platform::SetTextMode(ui.m(), platform::kMode80x25);
    return;
  }
  if (f.InCgaMode || f.ForceEgaMode) {
    const bool ega = f.AdapterType == kAdapterEgaMono || f.AdapterType == kAdapterEgaColor;
    const bool vga = f.AdapterType == kAdapterVgaMono || f.AdapterType == kAdapterVgaColor;
    if (ega || f.ForceEgaMode) {
      // Forced, the layout's 43 rows are there whatever the terminal had at the start.
      platform::SetTextMode(ui.m(), platform::kModeTall, f.ForceEgaMode ? kLayout43.ScreenRows : 0);
      l = kLayout43;
      f.InCgaMode = false;
    } else if (vga) {
      platform::SetTextMode(ui.m(), platform::kModeTall);
      l = kLayout50;
      f.InCgaMode = false;
    }
    SetBrightBackground(ui.m(), true);
    return;
  }
  SetBrightBackground(ui.m(), false);
  f.InCgaMode = true;
  l = kLayout25;
  platform::SetTextMode(ui.m(), platform::kMode80x25);
}

}  // namespace katalox
