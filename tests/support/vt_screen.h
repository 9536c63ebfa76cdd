#pragma once
// A small model of an xterm-like terminal, for tests of what the presenter writes: it takes
// the bytes and keeps the cells they leave, as the real terminal would show them.  It knows
// what xterm's terminfo entries use: cursor moves, scroll regions and scrolls, erasing, SGR
// colours (8, 16, 256 and RGB), bold, blink and reverse, and auto margins with or without the
// wait before the wrap.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace katalox::testing {

struct VtCell {
  char32_t glyph = U' ';
  // -1 the terminal's own colour, 0..255 a palette slot, kRgb | 0xRRGGBB a direct colour.
  int fg = -1, bg = -1;
  bool bold = false, blink = false, reverse = false;
  bool operator==(const VtCell&) const = default;
};

inline constexpr int kRgb = 0x1000000;

class VtScreen {
 public:
  VtScreen(int rows, int cols);

  // The terminal wraps at once on a write into the last column, as one without xenl does.
  void set_wrap_at_once(bool on) { wrap_at_once_ = on; }
  void Feed(std::string_view bytes);

  const VtCell& At(int row, int col) const {
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
  }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  bool cursor_visible() const { return cursor_visible_; }
  // Sequences it did not know, for the test to fail on.
  const std::vector<std::string>& unknown() const { return unknown_; }

 private:
  void Put(char32_t glyph);
  void LineFeed();
  void ReverseIndex();
  void ScrollUp(int top, int bottom, int n);
  void ScrollDown(int top, int bottom, int n);
  void Erase(int row, int from, int to);
  void Csi(char final, std::string_view params, bool priv);
  void Sgr(std::string_view params);

  int rows_, cols_;
  std::vector<VtCell> cells_;
  VtCell pen_;
  int row_ = 0, col_ = 0;
  bool pending_wrap_ = false;
  int top_ = 0, bottom_;
  bool auto_margins_ = true;
  bool wrap_at_once_ = false;
  bool cursor_visible_ = true;
  std::string sequence_;  // an unfinished escape sequence or UTF-8 character
  std::vector<std::string> unknown_;
};

}  // namespace katalox::testing
