#pragma once
// The Add command's Disk or Manual choice.

namespace katalox {

struct Program;

void ChooseAddMethod(Program& p);

}  // namespace katalox
