/*
 * Shows a two-line refusal in an alert box, holds it until WaitKey returns, then closes the box.
 */
#include "screen/refusal_box.h"

#include "platform/text_layer.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/screen_services.h"
#include "screen/wait_key.h"

namespace katalox {

void ShowRefusal(ScreenServices& ui, std::string_view first, std::string_view second) {
  auto& m = ui.m();
  const int s = ui.layout.BoxShift;
  Beep(ui);
  OpenBox(ui, 18, 19 + s, 64, 23 + s, "", kAlertBox);
  platform::ClearWindow(m);
  platform::WriteLine(m, first);
  platform::WriteLine(m, second);
  // The box has three rows inside its frame, so this last line is written without a line end.
  platform::WriteText(m, "          PRESS ANY TO CONTINUE.");
  WaitKey(ui);
  CloseBox(ui);
}

}  // namespace katalox
