#include "platform/terminal/presenter.h"

#include <cstring>
#include <string_view>

namespace katalox::platform::terminal {
namespace {

constexpr int kDirectColors = 0x1000000;

// Terminfo takes 0..1000 and the terminal gets 0..255 back from it: round up so that AAh
// comes out as AAh again.
int Channel(std::uint32_t rgb, int shift) {
  return (static_cast<int>((rgb >> shift) & 0xFF) * 1000 + 254) / 255;
}

// How many of a direct-colour terminal's lowest numbers still name palette slots: its own
// string for setting a colour says it, RGB coming out as "38:2" or "38;2".
int DirectIndexedColors(const std::string& setaf) {
  if (setaf.empty()) return 8;
  for (const int n : {8, 16, 256}) {
    const std::string text = Expand(setaf, n);
    if (text.find("38:2") != std::string::npos || text.find("38;2") != std::string::npos) return n;
  }
  return 256;
}

UpdateContext ContextOf(const PresenterState& s) {
  return {s.strings, s.sgr, s.glyphs, s.terminal_rows, s.terminal_cols};
}

void ShowCursor(PresenterState& s, bool visible, std::string& out) {
  if (s.cursor_shown == (visible ? 1 : 0)) return;
  out += visible ? s.strings.cnorm : s.strings.civis;
  s.cursor_shown = visible ? 1 : 0;
}

void ShowNotice(PresenterState& s, std::string& out) {
  const int has_lines = s.terminal_rows, has_cols = s.terminal_cols;
  if (s.notice && s.notice_lines == has_lines && s.notice_cols == has_cols) return;
  s.notice = true;
  s.notice_lines = has_lines;
  s.notice_cols = has_cols;
  const std::string lines[] = {
      "katalox needs " + std::to_string(kColumns) + " x " + std::to_string(s.last.rows),
      "this terminal: " + std::to_string(has_cols) + " x " + std::to_string(has_lines),
  };
  const UpdateContext c = ContextOf(s);
  ClearScreen(c, s.screen, out);
  for (int i = 0; i < 2 && i < has_lines; ++i) {
    MoveCursor(c, s.screen, i, 0, out);
    out += std::string_view(lines[i]).substr(0, static_cast<std::size_t>(has_cols));
  }
  ShowCursor(s, false, out);
  // The notice's cells are not worth comparing with: the screen comes back whole.
  ForgetScreen(s.screen);
  s.screen_rows = 0;
  s.cursor_at = -1;
}

int PointerCell(const Frame& f, int rows) {
  return f.pointer_visible && f.pointer_col >= 0 && f.pointer_col < kColumns &&
                 f.pointer_row >= 0 && f.pointer_row < rows
             ? f.pointer_row * kColumns + f.pointer_col
             : -1;
}

int CursorCell(const Frame& f, int rows) {
  return f.cursor_visible && f.cursor_col >= 0 && f.cursor_col < kColumns && f.cursor_row >= 0 &&
                 f.cursor_row < rows
             ? f.cursor_row * kColumns + f.cursor_col
             : -1;
}

// The shown cells of row r of the frame s holds.
void ConvertRow(PresenterState& s, int r) {
  const VideoMemory& v = s.last;
  const int pointer = PointerCell(s.last_frame, v.rows);
  const int cursor = CursorCell(s.last_frame, v.rows);
  const auto& looks = s.looks[v.bright_background ? 1 : 0];
  for (int i = r * kColumns; i < (r + 1) * kColumns; ++i) {
    // The text pointer shows as its cell with the attribute's colours turned over.
    const auto attr = static_cast<std::uint8_t>(v.bytes[2 * i + 1] ^ (i == pointer ? 0x77 : 0));
    std::uint8_t code = v.bytes[2 * i];
    if (code == 0) code = kSpace;  // the PC shows 0 as a space
    const bool blank = code == kSpace || code == 0xFF;
    const bool whole = blank && i == cursor;
    s.next[static_cast<std::size_t>(i)] =
        code | looks[attr * 2u + (blank && !whole ? 1 : 0)] | (whole ? kWholeLook : 0);
  }
}

void Draw(PresenterState& s, std::string& out) {
  const VideoMemory& v = s.last;
  const Frame& f = s.last_frame;
  if (s.terminal_rows < v.rows || s.terminal_cols < kColumns) return ShowNotice(s, out);
  s.notice = false;
  const UpdateContext c = ContextOf(s);
  if (s.screen_rows != v.rows) {
    ClearScreen(c, s.screen, out);
    s.screen_rows = v.rows;
  }
  const int cells = v.rows * kColumns;
  const bool cursor = f.cursor_visible && f.cursor_col >= 0 && f.cursor_col < kColumns &&
                      f.cursor_row >= 0 && f.cursor_row < v.rows;
  const int cursor_at = cursor ? f.cursor_row * kColumns + f.cursor_col : -1;
  const bool changed = std::memcmp(s.next.data(), s.screen.cells.data(),
                                   sizeof(ShownCell) * static_cast<std::size_t>(cells)) != 0;
  // The same frame again, as a screen waiting for input presents it each time it looks.
  if (!changed && cursor_at == s.cursor_at && s.cursor_shown == (cursor ? 1 : 0)) return;
  if (!cursor) ShowCursor(s, false, out);
  UpdateCells(c, s.screen, s.next.data(), v.rows, out);
  // A hidden cursor is left where the update ends, rather than moved to a cell of no account.
  if (cursor) {
    MoveCursor(c, s.screen, f.cursor_row, f.cursor_col, out);
    ShowCursor(s, true, out);
  }
  s.cursor_at = cursor_at;
}

}  // namespace

void InitPresenter(PresenterState& s, TerminalStrings strings, GlyphBytes glyphs, Palette palette) {
  s = PresenterState{};
  s.strings = std::move(strings);
  s.glyphs = std::move(glyphs);
  const TerminalStrings& t = s.strings;
  const bool sets_colours =
      (!t.setaf.empty() && !t.setab.empty()) || (!t.setf.empty() && !t.setb.empty());
  if (sets_colours && t.colors >= 8) {
    s.colors = t.colors;
    s.mode = ColorMode::Terminal;
    if (t.colors >= kDirectColors) s.direct_indexed = DirectIndexedColors(t.setaf);
    if (palette == Palette::Vga && t.colors >= kDirectColors && !t.setaf.empty()) {
      s.mode = ColorMode::VgaDirect;
    } else if (palette == Palette::Vga && t.colors >= 16 && t.can_change_colors &&
               !t.initc.empty()) {
      // The terminal's own slots of the 16 colours get the VGA's values: a terminal that
      // claims it can but ignores the request still shows its own palette, never a wrong one.
      s.mode = ColorMode::VgaRedefined;
    }
  }
  s.sgr = MakeSgrSet(s.strings, s.mode, s.direct_indexed);
  for (int bright = 0; bright < 2; ++bright) {
    for (int attr = 0; attr < 256; ++attr) {
      const CellLook look = LookOf(static_cast<std::uint8_t>(attr), bright != 0, s.colors);
      auto& bits = s.looks[static_cast<std::size_t>(bright)];
      bits[static_cast<std::size_t>(attr * 2)] = ShownCellOf('A', look) & ~0xFFu;
      bits[static_cast<std::size_t>(attr * 2 + 1)] = ShownCellOf(kSpace, look) & ~0xFFu;
    }
  }
  ForgetScreen(s.screen);
}

std::string PaletteSequence(const PresenterState& s) {
  std::string out;
  if (s.mode != ColorMode::VgaRedefined) return out;
  for (int pc = 0; pc < 16; ++pc) {
    const std::uint32_t rgb = VgaRgb(pc);
    out +=
        Expand(s.strings.initc, PcToAnsi(pc), Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0));
  }
  return out;
}

void PresentFrame(PresenterState& s, const Frame& frame, std::string& out) {
  if (frame.video == nullptr) return;
  const VideoMemory& v = *frame.video;
  // Only the rows that changed, and those the pointer or the cursor leaves or enters, are
  // looked at anew.
  const bool all =
      !s.have_frame || v.rows != s.last.rows || v.bright_background != s.last.bright_background;
  const int was = s.have_frame ? PointerCell(s.last_frame, s.last.rows) : -1;
  const int is = PointerCell(frame, v.rows);
  const int cursor_was = s.have_frame ? CursorCell(s.last_frame, s.last.rows) : -1;
  const int cursor_is = CursorCell(frame, v.rows);
  const auto row_bytes = static_cast<std::size_t>(2 * kColumns);
  std::array<bool, kMaxRows> changed{};
  for (int r = 0; r < v.rows; ++r) {
    const std::uint8_t* now = v.bytes + r * 2 * kColumns;
    std::uint8_t* before = s.last.bytes + r * 2 * kColumns;
    changed[static_cast<std::size_t>(r)] =
        all || (was >= 0 && was / kColumns == r) || (is >= 0 && is / kColumns == r) ||
        (cursor_was >= 0 && cursor_was / kColumns == r) ||
        (cursor_is >= 0 && cursor_is / kColumns == r) || std::memcmp(now, before, row_bytes) != 0;
    if (changed[static_cast<std::size_t>(r)]) std::memcpy(before, now, row_bytes);
  }
  s.last.rows = v.rows;
  s.last.mode = v.mode;
  s.last.bright_background = v.bright_background;
  s.last.cursor_visible = v.cursor_visible;
  s.last_frame = frame;
  s.last_frame.video = &s.last;
  s.have_frame = true;
  for (int r = 0; r < v.rows; ++r)
    if (changed[static_cast<std::size_t>(r)]) ConvertRow(s, r);
  Draw(s, out);
}

void ForgetTerminal(PresenterState& s) {
  s.notice = false;
  s.screen_rows = 0;
  s.cursor_shown = -1;
  s.cursor_at = -1;
  ForgetScreen(s.screen);
}

void RedrawAll(PresenterState& s, std::string& out) {
  ForgetTerminal(s);
  if (s.have_frame) {
    Draw(s, out);
  } else {
    ClearScreen(ContextOf(s), s.screen, out);
  }
}

}  // namespace katalox::platform::terminal
