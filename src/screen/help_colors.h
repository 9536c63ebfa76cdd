#pragma once
// The colours of the help texts: headings and body.

namespace katalox {

struct ScreenServices;

void HelpHeadingColor(ScreenServices& ui);
void HelpTextColor(ScreenServices& ui);

}  // namespace katalox
