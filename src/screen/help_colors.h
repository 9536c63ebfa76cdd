#pragma once
// The colours of the help texts: headings and body.

namespace katalox {

struct Program;

void HelpHeadingColor(Program& p);
void HelpTextColor(Program& p);

}  // namespace katalox
