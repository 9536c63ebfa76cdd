#pragma once
// The Sort command's small choice box: by Disk or by File.

namespace katalox {

struct Program;

void ChooseSort(Program& p);

}  // namespace katalox
