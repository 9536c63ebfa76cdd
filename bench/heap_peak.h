#pragma once
// The heap's high-water mark, counted by the benchmark program's own operator new: how much
// memory one piece of work takes at its worst.

#include <cstddef>

namespace katalox::bench {

// Starts a new high-water mark at the bytes now in use.
void ResetHeapPeak();
// The most bytes in use since the last reset, above what was in use at the reset.
std::size_t HeapPeakGrowth();

}  // namespace katalox::bench
