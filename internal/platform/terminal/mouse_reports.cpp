#include "platform/terminal/mouse_reports.h"

#include <algorithm>
#include <charconv>

namespace katalox::platform::terminal {
namespace {

constexpr int kMotionBit = 32;
constexpr int kWheelBit = 64;
constexpr int kExtraButtonBit = 128;

// col and row are 1-based as the terminal counts.  A terminal larger than the screen reports
// cells beyond it, which the driver must tell from the edge: every cell past the right or the
// bottom edge comes as the first one past it.  That also bounds the nonsense some send.
std::optional<InputEvent> Apply(MouseButtons& buttons, int code, bool release, long col, long row,
                                int rows) {
  if ((code & (kWheelBit | kExtraButtonBit)) != 0) return std::nullopt;
  if ((code & kMotionBit) == 0) {
    const int button = code & 3;
    const bool down = !release;
    if (button == 0) buttons.left = down;
    if (button == 1) buttons.middle = down;
    if (button == 2) buttons.right = down;
    if (button == 3) buttons = {};  // X10 release: which button is not said
  }
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  e.col = static_cast<int>(std::clamp(col - 1, 0L, static_cast<long>(kColumns)));
  e.row = static_cast<int>(std::clamp(row - 1, 0L, static_cast<long>(std::max(rows, 1))));
  e.left = buttons.left;
  e.right = buttons.right;
  e.middle = buttons.middle;
  return e;
}

}  // namespace

std::optional<InputEvent> SgrMouseReport(MouseButtons& buttons, std::string_view params,
                                         char final_byte, int rows) {
  if (final_byte != 'M' && final_byte != 'm') return std::nullopt;
  long v[3] = {};
  const char* p = params.data();
  const char* end = params.data() + params.size();
  for (int i = 0; i < 3; ++i) {
    const auto r = std::from_chars(p, end, v[i]);
    if (r.ec != std::errc{}) return std::nullopt;
    p = r.ptr;
    if (i < 2) {
      if (p == end || *p != ';') return std::nullopt;
      ++p;
    }
  }
  if (p != end || v[0] < 0) return std::nullopt;
  return Apply(buttons, static_cast<int>(v[0] & 0xFF), final_byte == 'm', v[1], v[2], rows);
}

std::optional<InputEvent> X10MouseReport(MouseButtons& buttons, std::uint8_t b, std::uint8_t x,
                                         std::uint8_t y, int rows) {
  const int code = b - 32;
  if (code < 0) return std::nullopt;
  const bool release = (code & kMotionBit) == 0 && (code & 3) == 3;
  return Apply(buttons, code, release, x - 32, y - 32, rows);
}

}  // namespace katalox::platform::terminal
