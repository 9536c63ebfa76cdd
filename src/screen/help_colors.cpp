/*
 * Selects yellow or white as the machine's text colour for what the caller writes next.
 */
#include "screen/help_colors.h"

#include "platform/text_layer.h"
#include "screen/colors.h"
#include "screen/screen_services.h"

namespace katalox {

void HelpHeadingColor(ScreenServices& ui) {
  platform::SetTextColor(ui.m(), kYellow);
}
void HelpTextColor(ScreenServices& ui) {
  platform::SetTextColor(ui.m(), kWhite);
}

}  // namespace katalox
