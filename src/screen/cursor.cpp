/*
 * Shows or hides the text cursor by passing true or false to the platform's SetCursorShape.
 */
#include "screen/cursor.h"

#include "platform/text_layer.h"
#include "screen/screen_services.h"

namespace katalox {

void CursorOn(ScreenServices& ui) {
  platform::SetCursorShape(ui.m(), true);
}
void CursorOff(ScreenServices& ui) {
  platform::SetCursorShape(ui.m(), false);
}

}  // namespace katalox
