#include "platform/terminal/presenter.h"

#include <curses.h>

#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/terminal/cell_colors.h"

namespace katalox::platform::terminal {
namespace {

constexpr int kDirectColors = 0x1000000;

// ncurses takes 0..1000 and the terminal gets 0..255 back from it: round up so that
// AAh comes out as AAh again.
int Channel(std::uint32_t rgb, int shift) {
  return (static_cast<int>((rgb >> shift) & 0xFF) * 1000 + 254) / 255;
}

// How many of a direct-colour terminal's lowest numbers still name palette slots: its own
// string for setting a colour says it, RGB coming out as "38:2" or "38;2".
int DirectIndexedColors() {
  const char* setaf = tigetstr("setaf");
  if (setaf == nullptr || setaf == reinterpret_cast<char*>(-1)) return 8;
  for (const int n : {8, 16, 256}) {
    const char* out = tiparm(setaf, n);
    const std::string_view text = out != nullptr ? out : "";
    if (text.find("38:2") != std::string_view::npos || text.find("38;2") != std::string_view::npos)
      return n;
  }
  return 256;
}

short PairFor(PresenterState& s, const CellLook& look) {
  if (s.mode == ColorMode::None) return 0;
  const int fg = look.fg, bg = look.bg;
  short& pair = s.pairs[static_cast<std::size_t>(fg)][static_cast<std::size_t>(bg)];
  if (pair != 0) return pair;
  // Pair 0 is light grey on black already; it also stands in when the terminal runs out.
  // Not for bold where the terminal's string for pair 0 resets every attribute (xterm-color's
  // "op" is sgr0): ncurses sends it after the bold, and white on black came out grey.
  const bool bold_lost = look.bold && s.pair0_resets_attributes;
  if (!s.pair0_default && s.mode != ColorMode::VgaDirect && fg == 7 && bg == 0 && !bold_lost)
    return 0;
  if (s.next_pair >= s.pair_limit) return 0;
  if (init_extended_pair(s.next_pair, TerminalColor(fg, s.mode, s.direct_indexed),
                         TerminalColor(bg, s.mode, s.direct_indexed)) == ERR)
    return 0;
  pair = s.next_pair++;
  return pair;
}

void DrawCell(PresenterState& s, int row, int col, std::uint8_t ch, std::uint8_t attr,
              bool bright) {
  const CellLook look = LookOf(attr, bright, s.colors);
  attr_t a = A_NORMAL;
  if (look.bold) a |= A_BOLD;
  if (look.blink) a |= A_BLINK;
  if (look.reverse) a |= A_REVERSE;
  const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(ch)), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, a, PairFor(s, look), nullptr);
  // The bottom-right cell cannot advance the cursor and reports ERR, but is drawn.
  mvwadd_wch(stdscr, row, col, &cell);
}

void SetCursor(PresenterState& s, int visible) {
  if (s.cursor_shown == visible) return;
  curs_set(visible);
  s.cursor_shown = visible;
}

void ShowNotice(PresenterState& s) {
  const int rows = s.last.rows;
  const int has_lines = s.terminal_rows > 0 ? s.terminal_rows : LINES;
  const int has_cols = s.terminal_cols > 0 ? s.terminal_cols : COLS;
  if (s.notice && s.notice_lines == has_lines && s.notice_cols == has_cols) return;
  s.notice = true;
  s.notice_lines = has_lines;
  s.notice_cols = has_cols;
  s.shown_valid = false;
  const std::string lines[] = {
      "katalox needs " + std::to_string(kColumns) + " x " + std::to_string(rows),
      "this terminal: " + std::to_string(has_cols) + " x " + std::to_string(has_lines),
  };
  wattrset(stdscr, A_NORMAL);
  werase(stdscr);
  for (int i = 0; i < 2 && i < LINES; ++i) mvwaddnstr(stdscr, i, 0, lines[i].c_str(), COLS);
  SetCursor(s, 0);
  wnoutrefresh(stdscr);
  doupdate();
}

void Draw(PresenterState& s) {
  const VideoMemory& v = s.last;
  const Frame& f = s.last_frame;
  if (LINES < v.rows || COLS < kColumns) return ShowNotice(s);
  if (s.notice) {
    s.notice = false;
    clearok(curscr, TRUE);  // the notice's cells are not worth diffing against
  }
  if (!s.shown_valid || s.shown_rows != v.rows || s.shown_bright != v.bright_background) {
    werase(stdscr);
    s.shown_valid = false;
  }
  const int pointer = f.pointer_visible && f.pointer_col >= 0 && f.pointer_col < kColumns &&
                              f.pointer_row >= 0 && f.pointer_row < v.rows
                          ? f.pointer_row * kColumns + f.pointer_col
                          : -1;
  bool changed = !s.shown_valid;
  for (int i = 0; i < v.rows * kColumns; ++i) {
    const std::uint8_t ch = v.bytes[2 * i];
    // The text pointer shows as its cell with the attribute's colours turned over.
    const std::uint8_t attr =
        static_cast<std::uint8_t>(v.bytes[2 * i + 1] ^ (i == pointer ? 0x77 : 0));
    const std::uint16_t cell = static_cast<std::uint16_t>(ch | attr << 8);
    if (s.shown_valid && s.shown[static_cast<std::size_t>(i)] == cell) continue;
    s.shown[static_cast<std::size_t>(i)] = cell;
    DrawCell(s, i / kColumns, i % kColumns, ch, attr, v.bright_background);
    changed = true;
  }
  s.shown_valid = true;
  s.shown_rows = v.rows;
  s.shown_bright = v.bright_background;
  const bool cursor = f.cursor_visible && f.cursor_col >= 0 && f.cursor_col < kColumns &&
                      f.cursor_row >= 0 && f.cursor_row < v.rows;
  const int cursor_at = cursor ? f.cursor_row * kColumns + f.cursor_col : -1;
  // The same frame again, as a screen waiting for input presents it each time it looks:
  // ncurses' update would still look at every row and set its signal handlers twice.
  if (!changed && cursor_at == s.cursor_at) return;
  s.cursor_at = cursor_at;
  // A hidden cursor is left where the update ends, rather than moved to a cell of no account.
  leaveok(stdscr, cursor ? FALSE : TRUE);
  if (cursor) wmove(stdscr, f.cursor_row, f.cursor_col);
  SetCursor(s, cursor ? 1 : 0);
  wnoutrefresh(stdscr);
  doupdate();
}

bool PairZeroResetsAttributes() {
  const char* op = tigetstr("op");
  if (op == nullptr || op == reinterpret_cast<char*>(-1)) return false;
  const std::string_view text = op;
  const char* sgr0 = tigetstr("sgr0");
  const bool is_sgr0 = sgr0 != nullptr && sgr0 != reinterpret_cast<char*>(-1) && text == sgr0;
  return is_sgr0 || text == "\x1b[m" || text == "\x1b[0m";
}

}  // namespace

void InitPresenter(PresenterState& s, Palette palette) {
  s = PresenterState{};
  if (has_colors() && start_color() != ERR && COLORS >= 8) {
    s.colors = COLORS;
    s.pair_limit = COLOR_PAIRS;
    s.mode = ColorMode::Terminal;
    if (COLORS >= kDirectColors) s.direct_indexed = DirectIndexedColors();
    s.pair0_resets_attributes = PairZeroResetsAttributes();
    // ncurses leaves the terminal in pair 0 after every update: as the terminal's own colours
    // that takes sgr0 and op, as light grey on black those and two colour settings more, on
    // every key.  Where pairs abound, grey on black has a pair of its own instead.
    s.pair0_default = COLOR_PAIRS > 256 && use_default_colors() == OK;
    if (palette == Palette::Vga && COLORS >= kDirectColors) {
      s.mode = ColorMode::VgaDirect;
    } else if (palette == Palette::Vga && COLORS >= 16 && can_change_color()) {
      // The terminal's own slots of the 16 colours get the VGA's values: a terminal that
      // claims it can but ignores the request still shows its own palette, never a wrong one.
      s.mode = ColorMode::VgaRedefined;
      for (int pc = 0; pc < 16; ++pc) {
        const std::uint32_t rgb = VgaRgb(pc);
        init_extended_color(PcToAnsi(pc), Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0));
      }
    }
  }
}

void PresentFrame(PresenterState& s, const Frame& frame) {
  if (frame.video == nullptr) return;
  s.last = *frame.video;
  s.last_frame = frame;
  s.last_frame.video = &s.last;
  s.have_frame = true;
  Draw(s);
}

void RedrawAll(PresenterState& s) {
  s.shown_valid = false;
  s.notice = false;
  clearok(curscr, TRUE);
  if (s.have_frame) {
    Draw(s);
  } else {
    wnoutrefresh(stdscr);
    doupdate();
  }
}

}  // namespace katalox::platform::terminal
