/*
 * Passes a rectangle, a line count and a fill attribute on to the platform's BIOS scroll calls.
 */
#include "screen/scroll.h"

#include "platform/text_layer.h"
#include "screen/screen_services.h"

namespace katalox {

// The edges run top, left, bottom, right; as they share one type, swapped ones would still
// compile.
void ScrollUp(ScreenServices& ui, std::uint8_t lines, std::uint8_t top, std::uint8_t left,
              std::uint8_t bottom, std::uint8_t right, std::uint8_t attr) {
  platform::BiosScrollUp(ui.m(), lines, top, left, bottom, right, attr);
}

void ScrollDown(ScreenServices& ui, std::uint8_t lines, std::uint8_t top, std::uint8_t left,
                std::uint8_t bottom, std::uint8_t right, std::uint8_t attr) {
  platform::BiosScrollDown(ui.m(), lines, top, left, bottom, right, attr);
}

}  // namespace katalox
