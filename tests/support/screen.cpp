/*
 * Reads the machine's text cells back as bytes, UTF-8 text, attributes or a whole dump. Callers
 * count rows and columns from 1 and the cell accessors from 0, so positions are lowered by one on
 * the way in. FindText searches row by row through RowText, which converts what RowBytes collects.
 */
#include "support/screen.h"

#include "platform/cp437.h"
#include "platform/headless_device.h"
#include "platform/text_layer.h"

namespace katalox::testing {

namespace {

const platform::Machine& M(const Program& p) {
  return *p.ui.machine;
}

}  // namespace

std::string RowBytes(const Program& p, int row) {
  std::string out;
  if (row < 1 || row > M(p).video.rows) return out;
  for (int col = 0; col < platform::kColumns; ++col) {
    out += static_cast<char>(platform::CellChar(M(p), col, row - 1));
  }
  return out;
}

std::string RowText(const Program& p, int row) {
  return platform::Cp437ToUtf8(RowBytes(p, row));
}

std::string TextAt(const Program& p, int col, int row, int length) {
  std::string bytes;
  for (int i = 0; i < length; ++i) {
    bytes += static_cast<char>(platform::CellChar(M(p), col - 1 + i, row - 1));
  }
  return platform::Cp437ToUtf8(bytes);
}

std::uint8_t CharAt(const Program& p, int col, int row) {
  return platform::CellChar(M(p), col - 1, row - 1);
}

std::uint8_t AttrAt(const Program& p, int col, int row) {
  return platform::CellAttr(M(p), col - 1, row - 1);
}

// A match lies within one row; text that runs on into the next row is not found.
std::optional<std::pair<int, int>> FindText(const Program& p, std::string_view text) {
  for (int row = 1; row <= M(p).video.rows; ++row) {
    const std::string line = RowText(p, row);
    const std::size_t at = line.find(text);
    if (at == std::string::npos) continue;
    // Count the glyphs before the match: UTF-8 continuation bytes do not start a cell.
    int col = 1;
    // With two three-byte glyphs before the match, at is 6, two lead bytes are counted and col
    // ends at 3.
    for (std::size_t i = 0; i < at; ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++col;
    }
    return std::pair{col, row};
  }
  return std::nullopt;
}

std::string ScreenDump(const Program& p, bool attrs) {
  const platform::Machine& m = M(p);
  platform::Frame frame;
  frame.video = &m.video;
  // The cursor is kept relative to the text window: min_col 10 and cursor_x 3 give screen column
  // 12.
  frame.cursor_col = m.text.min_col + m.text.cursor_x - 1;
  frame.cursor_row = m.text.min_row + m.text.cursor_y - 1;
  frame.cursor_visible = m.video.cursor_visible;
  return platform::DumpScreen(m.video, &frame, attrs);
}

}  // namespace katalox::testing
