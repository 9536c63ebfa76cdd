#pragma once
// The scan screen: insert prompt, reading, volume label, and the file list key loop.

namespace katalox {

struct Program;

void RunScanScreen(Program& p);

}  // namespace katalox
