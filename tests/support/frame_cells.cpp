/*
 * Works out the cell a terminal ought to show for each character and attribute of a frame, and
 * lists where a screen shows something else. ExpectedCell turns the PC attribute into a look and
 * keeps what the terminal described by TerminalLooks can show; FrameDifferences applies it to the
 * area that frame and screen share.
 */
#include "support/frame_cells.h"

#include <sstream>

#include "platform/cp437.h"

namespace katalox::testing {
namespace {

using platform::kColumns;
using platform::terminal::CellLook;

// On a terminal with direct colour, numbers below direct_indexed are still palette entries and the
// rest are RGB values. With direct_indexed 8, 7 stays 7 while 0xAA0000 gets the kRgb mark.
int Shown(const TerminalLooks& looks, int pc) {
  const int n = platform::terminal::TerminalColor(pc, looks.mode, looks.direct_indexed);
  if (looks.colors >= 0x1000000 && n >= looks.direct_indexed) return kRgb | n;
  return n;
}

std::string Describe(const VtCell& c) {
  std::ostringstream out;
  out << "U+" << std::hex << static_cast<unsigned>(c.glyph) << std::dec << " fg " << c.fg << " bg "
      << c.bg << (c.bold ? " bold" : "") << (c.blink ? " blink" : "")
      << (c.reverse ? " reverse" : "");
  return out.str();
}

}  // namespace

VtCell ExpectedCell(const TerminalLooks& looks, std::uint8_t code, std::uint8_t attr,
                    bool bright_background) {
  const CellLook look = platform::terminal::LookOf(attr, bright_background, looks.colors);
  VtCell cell;
  cell.glyph = platform::Cp437ToUnicode(code);
  // Without colours the cell keeps VtCell's default foreground and background.
  if (looks.mode != platform::terminal::ColorMode::None) {
    cell.fg = Shown(looks, look.fg);
    cell.bg = Shown(looks, look.bg);
  }
  cell.bold = look.bold && looks.bold;
  cell.blink = look.blink && looks.blink;
  cell.reverse = look.reverse && looks.reverse;
  return cell;
}

std::vector<std::string> FrameDifferences(const VtScreen& screen, const platform::Frame& frame,
                                          const TerminalLooks& looks, std::size_t most,
                                          bool skip_corner) {
  std::vector<std::string> out;
  const platform::VideoMemory& v = *frame.video;
  for (int r = 0; r < v.rows && r < screen.rows(); ++r) {
    for (int c = 0; c < kColumns && c < screen.cols(); ++c) {
      if (skip_corner && r == screen.rows() - 1 && c == screen.cols() - 1) continue;
      // Each cell takes two bytes in video memory, the character and then its attribute.
      const int i = r * kColumns + c;
      const bool pointer =
          frame.pointer_visible && r == frame.pointer_row && c == frame.pointer_col;
      // The pointer flips the three colour bits of foreground and background and leaves the bright
      // and blink bits: 0x07 becomes 0x70.
      const auto attr = static_cast<std::uint8_t>(v.bytes[2 * i + 1] ^ (pointer ? 0x77 : 0));
      VtCell want = ExpectedCell(looks, v.bytes[2 * i], attr, v.bright_background);
      const VtCell& got = screen.At(r, c);
      // A blank shows nothing of its foreground.
      if ((want.glyph == U' ' || want.glyph == U'\u00A0') && !want.reverse) {
        // Copying what the screen has makes these fields compare equal. A reversed blank is left
        // out, because there the foreground fills the cell.
        want.fg = got.fg;
        want.bold = got.bold;
        want.blink = got.blink;
      }
      if (got == want) continue;
      if (out.size() < most)
        out.push_back("row " + std::to_string(r) + " col " + std::to_string(c) + " shows " +
                      Describe(got) + ", the frame " + Describe(want));
    }
  }
  return out;
}

}  // namespace katalox::testing
