#include "screen/beep.h"

#include "platform/text_layer.h"
#include "screen/program.h"

namespace katalox {

namespace {

constexpr int kBeepMs = 100;

}  // namespace

void Beep(Program& p) {
  platform::Machine& m = p.m();
  platform::Bell(m);
  platform::Delay(m, kBeepMs);
}

}  // namespace katalox
