/*
 * Models a terminal from the bytes a program sends it. Feed keeps an unfinished escape sequence or
 * UTF-8 character in sequence_ between calls, so its input may be cut at any byte. Finished glyphs
 * go to Put and control sequences to Csi, which hands colours and attributes to Sgr. They share a
 * cursor counted from 0, a scroll region from top_ to bottom_ inclusive, and pen_, the look of the
 * next glyph. Input the model does not handle is noted in unknown_, apart from some sequences that
 * are skipped.
 */
#include "support/vt_screen.h"

#include <algorithm>

namespace katalox::testing {
namespace {

// Empty parts are kept so that later parameters hold their places: ";5" gives an empty part and
// "5". Empty text gives one empty part, so the first part can be read without a check.
std::vector<std::string> Split(std::string_view text, char by) {
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == by) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Text that is empty or holds anything but digits yields the fallback, so each caller names its
// sequence's default.
int Number(const std::string& text, int fallback) {
  if (text.empty()) return fallback;
  int n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return fallback;
    n = n * 10 + (c - '0');
  }
  return n;
}

int Rgb(int r, int g, int b) {
  return kRgb | (r & 255) << 16 | (g & 255) << 8 | (b & 255);
}

// The lead byte alone tells the length: 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4.
std::size_t Utf8Length(unsigned char lead) {
  return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

VtScreen::VtScreen(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)), bottom_(rows - 1) {}

void VtScreen::Feed(std::string_view bytes) {
  for (const char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    // An empty sequence_ means this byte starts something new; otherwise it belongs to the
    // sequence under way.
    if (sequence_.empty()) {
      if (byte == 0x1b) {
        sequence_ = "\x1b";
      } else if (byte == '\r') {
        col_ = 0;
        pending_wrap_ = false;
      } else if (byte == '\n') {
        LineFeed();
      } else if (byte == '\b') {
        col_ = std::max(0, col_ - 1);
        pending_wrap_ = false;
      } else if (byte == '\a' || byte == 0x0e || byte == 0x0f) {
      } else if (byte < 0x20) {
        unknown_.push_back("control " + std::to_string(byte));
      } else if (byte >= 0x80) {
        sequence_ = std::string(1, ch);
      } else {
        Put(byte);
      }
      continue;
    }
    sequence_ += ch;
    if (sequence_[0] != '\x1b') {
      const auto lead = static_cast<unsigned char>(sequence_[0]);
      if (sequence_.size() < Utf8Length(lead)) continue;
      // The lead gives its low bits and each following byte six more: 0xE2 0x94 0x80 becomes
      // 0x2500.
      char32_t cp = lead < 0xE0 ? lead & 0x1F : lead < 0xF0 ? lead & 0x0F : lead & 0x07;
      for (std::size_t i = 1; i < sequence_.size(); ++i)
        cp = cp << 6 | (static_cast<unsigned char>(sequence_[i]) & 0x3F);
      sequence_.clear();
      Put(cp);
      continue;
    }
    if (sequence_.size() < 2) continue;
    const char kind = sequence_[1];
    if (kind == '[') {
      // The first byte from 0x40 to 0x7E ends the sequence. The size test is needed because the
      // opening bracket, 0x5B, lies in that range itself.
      if (sequence_.size() < 3 || byte < 0x40 || byte > 0x7E) continue;
      std::string_view params = std::string_view(sequence_).substr(2, sequence_.size() - 3);
      const bool priv = !params.empty() && (params[0] == '?' || params[0] == '>');
      if (priv) params.remove_prefix(1);
      // params looks into sequence_, so it is copied before sequence_ is cleared.
      const std::string text(params);
      sequence_.clear();
      Csi(static_cast<char>(byte), text, priv);
      continue;
    }
    if (kind == ']' || kind == 'P') {  // a command string, to BEL or ESC backslash
      if (byte == 0x07 ||
          (sequence_.size() > 3 && sequence_.substr(sequence_.size() - 2) == "\x1b\\"))
        sequence_.clear();
      continue;
    }
    if (kind == '(' || kind == ')') {
      if (sequence_.size() == 3) sequence_.clear();
      continue;
    }
    sequence_.clear();
    if (kind == 'M') {
      ReverseIndex();
    } else if (kind != '=' && kind != '>' && kind != '7' && kind != '8') {
      unknown_.push_back(std::string("ESC ") + kind);
    }
  }
}

// A glyph in the last column leaves the cursor there with pending_wrap_ set, and the next glyph
// does the wrap: on 80 columns the 80th stays on its row and the 81st opens the next. With
// wrap_at_once_ the cursor moves on immediately; without auto_margins_ further glyphs overwrite
// the last column.
void VtScreen::Put(char32_t glyph) {
  if (pending_wrap_ && auto_margins_) {
    col_ = 0;
    LineFeed();
  }
  pending_wrap_ = false;
  VtCell cell = pen_;
  cell.glyph = glyph;
  cells_[static_cast<std::size_t>(row_ * cols_ + col_)] = cell;
  if (col_ < cols_ - 1) {
    ++col_;
  } else if (auto_margins_) {
    if (wrap_at_once_) {
      col_ = 0;
      LineFeed();
    } else {
      pending_wrap_ = true;
    }
  }
}

// Scrolls only from the region's bottom row. A cursor below the region moves down to the last
// screen row and stays there; the column is kept.
void VtScreen::LineFeed() {
  pending_wrap_ = false;
  if (row_ == bottom_) {
    ScrollUp(top_, bottom_, 1);
  } else if (row_ < rows_ - 1) {
    ++row_;
  }
}

void VtScreen::ReverseIndex() {
  pending_wrap_ = false;
  if (row_ == top_) {
    ScrollDown(top_, bottom_, 1);
  } else if (row_ > 0) {
    --row_;
  }
}

// Works from the top down so that a row is read before it is overwritten: for rows 0 to 3 and n 1,
// row 0 takes row 1, row 2 takes row 3, and row 3 is erased. An n beyond the region's height
// erases all of it.
void VtScreen::ScrollUp(int top, int bottom, int n) {
  for (int r = top; r <= bottom; ++r) {
    if (r + n <= bottom) {
      std::copy_n(cells_.begin() + (r + n) * cols_, cols_, cells_.begin() + r * cols_);
    } else {
      Erase(r, 0, cols_);
    }
  }
}

// Works from the bottom up, since the other direction would overwrite rows still to be copied.
void VtScreen::ScrollDown(int top, int bottom, int n) {
  for (int r = bottom; r >= top; --r) {
    if (r - n >= top) {
      std::copy_n(cells_.begin() + (r - n) * cols_, cols_, cells_.begin() + r * cols_);
    } else {
      Erase(r, 0, cols_);
    }
  }
}

// Erased cells take the current background, as on a terminal with bce.
void VtScreen::Erase(int row, int from, int to) {
  VtCell blank;
  blank.bg = pen_.bg;
  // The end is exclusive and both ends are cut to the row, so an oversized count stops at the last
  // column.
  for (int c = std::max(from, 0); c < std::min(to, cols_); ++c)
    cells_[static_cast<std::size_t>(row * cols_ + c)] = blank;
}

void VtScreen::Csi(char final, std::string_view params, bool priv) {
  const std::vector<std::string> p = Split(params, ';');
  const auto arg = [&](std::size_t i, int fallback) {
    return i < p.size() ? Number(p[i], fallback) : fallback;
  };
  // Cursor moves end here, which keeps the cell index in Put within the screen and cancels a wrap
  // still due.
  const auto clamp = [&] {
    row_ = std::clamp(row_, 0, rows_ - 1);
    col_ = std::clamp(col_, 0, cols_ - 1);
    pending_wrap_ = false;
  };
  // A case that returns has been dealt with; one that breaks reaches the unknown_ entry after the
  // switch.
  switch (final) {
    case 'H':
    case 'f':
      row_ = arg(0, 1) - 1;
      col_ = arg(1, 1) - 1;
      return clamp();
    case 'r': {
      const int top = arg(0, 1) - 1, bottom = arg(1, rows_) - 1;
      // CSI 5;20r sets rows 4 to 19. A region of fewer than two rows, or one ending below the
      // screen, leaves the old one in force; the cursor goes home either way.
      if (top < bottom && bottom < rows_) {
        top_ = top;
        bottom_ = bottom;
      }
      row_ = col_ = 0;
      return clamp();
    }
    case 'S':
      return ScrollUp(top_, bottom_, arg(0, 1));
    case 'T':
      return ScrollDown(top_, bottom_, arg(0, 1));
    case 'X':
      return Erase(row_, col_, col_ + arg(0, 1));
    case 'C':
      col_ += arg(0, 1);
      return clamp();
    case 'D':
      col_ -= arg(0, 1);
      return clamp();
    case 'A':
      row_ -= arg(0, 1);
      return clamp();
    case 'B':
      row_ += arg(0, 1);
      return clamp();
    case 'G':
      col_ = arg(0, 1) - 1;
      return clamp();
    case 'd':
      row_ = arg(0, 1) - 1;
      return clamp();
    case 'K': {
      const int how = arg(0, 0);
      if (how > 2) break;
      // 0 erases from the cursor on, 1 up to and including the cursor, hence col_ + 1, and 2 the
      // whole row.
      return Erase(row_, how == 0 ? col_ : 0, how == 1 ? col_ + 1 : cols_);
    }
    case 'J': {
      const int how = arg(0, 0);
      if (how > 2) break;
      for (int r = 0; r < rows_; ++r) {
        // Whole rows go here and the cursor's own row in part below: with row_ 3, mode 0 clears
        // rows 4 onwards, then row 3 from col_.
        if ((how == 0 && r > row_) || (how == 1 && r < row_) || how == 2) Erase(r, 0, cols_);
      }
      if (how == 0) Erase(row_, col_, cols_);
      if (how == 1) Erase(row_, 0, col_ + 1);
      return;
    }
    case 'm':
      if (!priv) return Sgr(params);
      break;
    case 'h':
    case 'l':
      if (priv && arg(0, 0) == 7) auto_margins_ = final == 'h';
      // 25 counts alone or as the second of two modes, as in ?12;25h.
      if (priv && p.size() == 1 && arg(0, 0) == 25) cursor_visible_ = final == 'h';
      if (priv && p.size() == 2 && arg(1, 0) == 25) cursor_visible_ = final == 'h';
      return;
    case 't':
    case 'n':
      return;
    default:
      break;
  }
  unknown_.push_back("CSI " + std::string(priv ? "?" : "") + std::string(params) + final);
}

// Parameters act on pen_ in order, so 0;1;31 resets, then sets bold and colour 1. Empty params
// read as 0, a reset.
void VtScreen::Sgr(std::string_view params) {
  const std::vector<std::string> p = Split(params, ';');
  for (std::size_t i = 0; i < p.size(); ++i) {
    const std::vector<std::string> sub = Split(p[i], ':');
    const int n = Number(sub[0], 0);
    int* target = n == 38 ? &pen_.fg : n == 48 ? &pen_.bg : nullptr;
    if (target != nullptr && sub.size() > 1) {  // 38:2::R:G:B, 38:2:R:G:B or 38:5:N
      const int how = Number(sub[1], 0);
      if (how == 5 && sub.size() > 2) *target = Number(sub[2], 0);
      if (how == 2 && sub.size() >= 5) {
        // Counted from the end, so the optional empty field does not matter: 38:2::1:2:3 has six
        // parts and at is 3, 38:2:1:2:3 has five and at is 2.
        const std::size_t at = sub.size() - 3;
        *target = Rgb(Number(sub[at], 0), Number(sub[at + 1], 0), Number(sub[at + 2], 0));
      }
      continue;
    }
    if (target != nullptr) {  // 38;5;N or 38;2;R;G;B
      const int how = i + 1 < p.size() ? Number(p[i + 1], 0) : 0;
      if (how == 5 && i + 2 < p.size()) {
        *target = Number(p[i + 2], 0);
        // Steps over the parameters just used; otherwise the 5 in 38;5;1 would be read again as
        // blink and the 1 as bold.
        i += 2;
      } else if (how == 2 && i + 4 < p.size()) {
        *target = Rgb(Number(p[i + 2], 0), Number(p[i + 3], 0), Number(p[i + 4], 0));
        i += 4;
      } else {
        unknown_.push_back("SGR " + std::string(params));
      }
      continue;
    }
    if (n == 0) {
      pen_ = VtCell{};
    } else if (n == 1) {
      pen_.bold = true;
    } else if (n == 5) {
      pen_.blink = true;
    } else if (n == 7) {
      pen_.reverse = true;
    } else if (n == 22) {
      pen_.bold = false;
    } else if (n == 25) {
      pen_.blink = false;
    } else if (n == 27) {
      pen_.reverse = false;
    } else if (n >= 30 && n <= 37) {
      pen_.fg = n - 30;
    } else if (n == 39) {
      pen_.fg = -1;
    } else if (n >= 40 && n <= 47) {
      pen_.bg = n - 40;
    } else if (n == 49) {
      pen_.bg = -1;
    } else if (n >= 90 && n <= 97) {
      // The bright colours follow the eight plain ones: 91 becomes 9.
      pen_.fg = n - 90 + 8;
    } else if (n >= 100 && n <= 107) {
      pen_.bg = n - 100 + 8;
    } else {
      unknown_.push_back("SGR " + std::string(params));
    }
  }
}

}  // namespace katalox::testing
