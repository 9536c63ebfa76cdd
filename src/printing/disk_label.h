#pragma once
// Disk labels: the files of one disk, two names to a line, previewed, thinned out and
// printed with a test pattern for aligning the label stock.

#include "printing/print_screen.h"

namespace katalox {

// Runs the whole label printing and returns with every box it opened closed and the text
// attribute it found restored.
void PrintDiskLabel(PrintScreen& s);

}  // namespace katalox
