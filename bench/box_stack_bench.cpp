// Opening and closing a box over the whole 80 x 50 screen: save, frame, restore.

#include <benchmark/benchmark.h>

#include "frame/program.h"
#include "platform/headless_device.h"
#include "platform/text_layer.h"
#include "screen/box_stack.h"

namespace {

// Each pass pairs one open with one close, so the stack is empty again before the next pass and
// the cost doesn't grow with the iteration count.
void BM_OpenCloseFullScreenBox(benchmark::State& state) {
  katalox::Program p;
  p.ui.machine = katalox::platform::MakeMachine(
      std::make_unique<katalox::platform::HeadlessDevice>(50, false), ".");
  // The box's 50 rows need the tall mode, set once outside the timed loop; at 160 bytes a row the
  // screen is 50 * 160 = 8000 bytes.
  katalox::platform::SetTextMode(p.m(), katalox::platform::kModeTall);
  for (auto _ : state) {
    katalox::OpenBox(p.ui, 1, 1, 80, 50, "Full screen", 0x1E, 0x17);
    katalox::CloseBox(p.ui);
    benchmark::DoNotOptimize(p.m().video.bytes[0]);
  }
}
BENCHMARK(BM_OpenCloseFullScreenBox);

void BM_OpenCloseOverAnotherBox(benchmark::State& state) {
  katalox::Program p;
  p.ui.machine = katalox::platform::MakeMachine(
      std::make_unique<katalox::platform::HeadlessDevice>(50, false), ".");
  katalox::platform::SetTextMode(p.m(), katalox::platform::kModeTall);
  // Stays open for the whole run, so each timed box opens and closes with one already on the
  // stack.
  katalox::OpenBox(p.ui, 1, 1, 80, 50, "Beneath", 0x1E, 0x17);
  for (auto _ : state) {
    katalox::OpenBox(p.ui, 1, 1, 80, 50, "On top", 0x1E, 0x17);
    katalox::CloseBox(p.ui);
    // Using a byte of video memory keeps the screen result observable to the optimizer.
    benchmark::DoNotOptimize(p.m().video.bytes[0]);
  }
}
BENCHMARK(BM_OpenCloseOverAnotherBox);

}  // namespace
