/*
 * Replaces the program's global new and delete to keep a running total of malloc's usable sizes,
 * which may exceed the sizes asked for, and raises a peak that is read against the total at the
 * last reset.
 */
#include "heap_peak.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> in_use{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> base{0};

void* Take(std::size_t n) {
  // malloc(0) may return null, which the next line would take for a lack of memory.
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t now = in_use += malloc_usable_size(p);
  std::size_t seen = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so the loop ends once another thread has stored a peak as
  // high.
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return p;
}

void Give(void* p) noexcept {
  if (p == nullptr) return;
  // The size has to be read while the block is still allocated.
  in_use -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) {
  return Take(n);
}
void* operator new[](std::size_t n) {
  return Take(n);
}
void operator delete(void* p) noexcept {
  Give(p);
}
void operator delete[](void* p) noexcept {
  Give(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Give(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Give(p);
}

namespace katalox::bench {

void ResetHeapPeak() {
  base = in_use.load();
  peak = base.load();
}

std::size_t HeapPeakGrowth() {
  return peak.load() - base.load();
}

}  // namespace katalox::bench
