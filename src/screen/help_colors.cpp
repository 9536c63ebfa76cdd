#include "screen/help_colors.h"

#include "platform/text_layer.h"
#include "screen/program.h"

namespace katalox {

void HelpHeadingColor(Program& p) {
  platform::SetTextColor(p.m(), 14);
}
void HelpTextColor(Program& p) {
  platform::SetTextColor(p.m(), 15);
}

}  // namespace katalox
