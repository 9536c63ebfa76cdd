#include "screen/scroll.h"

#include "platform/text_layer.h"
#include "screen/program.h"

namespace katalox {

void ScrollUp(Program& p, std::uint8_t lines, std::uint8_t top, std::uint8_t left,
              std::uint8_t bottom, std::uint8_t right, std::uint8_t attr) {
  platform::BiosScrollUp(p.m(), lines, top, left, bottom, right, attr);
}

void ScrollDown(Program& p, std::uint8_t lines, std::uint8_t top, std::uint8_t left,
                std::uint8_t bottom, std::uint8_t right, std::uint8_t attr) {
  platform::BiosScrollDown(p.m(), lines, top, left, bottom, right, attr);
}

}  // namespace katalox
