/*
 * Rings the bell, then waits 100 milliseconds, which keeps repeated warnings from running
 * together.
 */
#include "screen/beep.h"

#include "platform/text_layer.h"
#include "screen/screen_services.h"

namespace katalox {

namespace {

constexpr int kBeepMs = 100;

}  // namespace

void Beep(ScreenServices& ui) {
  platform::Machine& m = ui.m();
  platform::Bell(m);
  platform::Delay(m, kBeepMs);
}

}  // namespace katalox
