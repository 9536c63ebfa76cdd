// Any strings a terminal's terminfo entry could hold (TERMINFO may name the user's own), read
// as the presenter reads them and used to draw frames of any cells on a terminal of any size.
// The input: the strings, each ended by a zero byte, in the order of kNames; a byte of flags;
// a byte that picks the colour count; the terminal's rows and columns; then four bytes a cell
// (its place, its code and attribute), a frame drawn after every 64.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/terminal/presenter.h"

using namespace katalox::platform;
using namespace katalox::platform::terminal;

namespace {

constexpr const char* kNames[] = {"cup", "csr",   "hpa",   "vpa",  "cuf",  "cub",   "ech",  "indn",
                                  "rin", "setaf", "setab", "sgr0", "bold", "blink", "rev",  "ind",
                                  "ri",  "cr",    "cud1",  "cuf1", "cub1", "initc", "setf", "setb"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  std::string fields[std::size(kNames)];
  for (std::string& field : fields) {
    while (at < size && data[at] != 0) field += static_cast<char>(data[at++]);
    if (at < size) ++at;
  }
  const auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  TerminalStrings t;
  t.cup = MakeParamString(fields[0]);
  t.csr = MakeParamString(fields[1]);
  t.hpa = MakeParamString(fields[2]);
  t.vpa = MakeParamString(fields[3]);
  t.cuf = MakeParamString(fields[4]);
  t.cub = MakeParamString(fields[5]);
  t.ech = MakeParamString(fields[6]);
  t.indn = MakeParamString(fields[7]);
  t.rin = MakeParamString(fields[8]);
  t.setaf = fields[9];
  t.setab = fields[10];
  t.sgr0 = fields[11];
  t.bold = fields[12];
  t.blink = fields[13];
  t.reverse = fields[14];
  t.ind = fields[15];
  t.ri = fields[16];
  t.cr = fields[17];
  t.cud1 = fields[18];
  t.cuf1 = fields[19];
  t.cub1 = fields[20];
  t.initc = fields[21];
  t.setf = fields[22];
  t.setb = fields[23];
  const std::uint8_t flags = next();
  t.auto_margins = flags & 1;
  t.eat_newline = flags & 2;
  t.erases_with_background = flags & 4;
  t.can_change_colors = flags & 8;
  t.smam = flags & 16 ? "\x1b[?7h" : "";
  t.rmam = flags & 16 ? "\x1b[?7l" : "";
  const int counts[] = {-1, 8, 16, 256, 0x1000000};
  t.colors = counts[next() % 5];
  PresenterState s;
  InitPresenter(s, t, Utf8Glyphs(), flags & 32 ? Palette::Vga : Palette::Terminal);
  PaletteSequence(s);
  s.terminal_rows = 1 + next() % 80;
  s.terminal_cols = 1 + next() % 120;
  VideoMemory v;
  v.rows = flags & 64 ? 50 : 25;
  Frame f;
  f.video = &v;
  f.pointer_visible = true;
  f.pointer_col = 40;
  f.pointer_row = 12;
  std::string out;
  PresentFrame(s, f, out);
  for (int op = 0; at + 4 <= size; ++op) {
    const int cell = (data[at] | data[at + 1] << 8) % (kColumns * v.rows);
    v.bytes[2 * cell] = data[at + 2];
    v.bytes[2 * cell + 1] = data[at + 3];
    at += 4;
    if (op % 64 == 63) {
      v.bright_background = !v.bright_background;
      f.cursor_visible = (cell & 1) != 0;
      f.cursor_row = cell / kColumns;
      f.cursor_col = cell % kColumns;
      out.clear();
      PresentFrame(s, f, out);
    }
  }
  out.clear();
  PresentFrame(s, f, out);
  RedrawAll(s, out);
  return 0;
}
