#include "screen/help_colors.h"

#include "platform/text_layer.h"
#include "screen/colors.h"
#include "screen/program.h"

namespace katalox {

void HelpHeadingColor(Program& p) {
  platform::SetTextColor(p.m(), kYellow);
}
void HelpTextColor(Program& p) {
  platform::SetTextColor(p.m(), kWhite);
}

}  // namespace katalox
