/*
 * Brings the terminal from the cells it shows to the cells wanted, in few bytes. An update first
 * tries one scroll of a block of rows, then walks the rows and writes or erases the cells that
 * still differ, moving the cursor and setting the pen on the way. TerminalScreen is the model all
 * of this shares: its cells, pen and cursor are changed together with the bytes appended, so those
 * bytes must reach the terminal complete and in order. What the model cannot vouch for is marked
 * unknown, which forces a fresh draw or an absolute move.
 */
#include "platform/terminal/screen_update.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "platform/terminal/scroll_finder.h"

namespace katalox::platform::terminal {
namespace {

// A quarter of the range, so that adding a few lengths to an impossible cost cannot wrap round and
// make it look cheap.
constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max() / 4;
constexpr int kMostRepeats = 4;  // of a one-step move such as cuf1, before its counted form

ShownCell& Cell(TerminalScreen& s, int row, int col) {
  return s.cells[static_cast<std::size_t>(row * kColumns + col)];
}

const ShownCell* RowOf(const ShownCell* cells, int row) {
  return cells + static_cast<std::ptrdiff_t>(row) * kColumns;
}

// Whether the pen as it is draws the cell: a blank needs only its background.
bool PenDraws(const SgrSet& sgr, const Pen& pen, ShownCell cell) {
  // With the pen or the cell unknown nothing can be said to match, and the cell must not be
  // decoded into a look.
  if (!pen.known || cell == kUnknownCell) return false;
  const CellLook look = LookOfCell(cell);
  // A reversed pen would paint its foreground where the blank needs its background, so it is
  // refused even when the background number agrees.
  if (IsBlank(cell)) return !pen.reverse && (!sgr.colours || pen.bg == look.bg);
  if (sgr.colours && (pen.fg != look.fg || pen.bg != look.bg)) return false;
  // An attribute the terminal has no string for counts as off: a bold cell then asks for a pen
  // that is not bold, instead of one that cannot be had.
  return pen.bold == (look.bold && !sgr.bold.text.empty()) &&
         pen.blink == (look.blink && !sgr.blink.text.empty()) &&
         pen.reverse == (look.reverse && !sgr.reverse.text.empty());
}

// The look to draw a cell with: a blank keeps the pen's foreground and attributes.
CellLook LookToDraw(const SgrSet& sgr, const Pen& pen, ShownCell cell) {
  CellLook look = LookOfCell(cell);
  // Foreground, bold and blink do not show on a blank, so keeping them saves switching them off
  // and on again between words. Reverse does show, so a reversed pen is not kept.
  if (IsBlank(cell) && pen.known && !pen.reverse) {
    if (sgr.colours) look.fg = pen.fg;
    look.bold = pen.bold;
    look.blink = pen.blink;
  }
  return look;
}

std::size_t Repeated(const std::string& step, int n) {
  return step.empty() || n > kMostRepeats ? kNever : step.size() * static_cast<std::size_t>(n);
}

std::size_t Counted(const ParamString& move, int n) {
  return move.empty() ? kNever : move.Length(n);
}

// Price of moving right by writing again what already stands there. It works only if the present
// pen draws each passed cell, and it counts bytes, since one glyph may take several.
std::size_t Cells(const UpdateContext& c, const TerminalScreen& s, int row, int from, int to) {
  std::size_t n = 0;
  for (int col = from; col < to; ++col) {
    const ShownCell cell = s.cells[static_cast<std::size_t>(row * kColumns + col)];
    if (!PenDraws(c.sgr, s.pen, cell)) return kNever;
    n += c.glyphs.length[GlyphOf(cell)];
  }
  return n;
}

// Ways along a row from the cursor's column, cheapest first chosen.
enum class Along { Stay, Write, Step, Count, Column, Back, CountBack, Return };

struct Way {
  std::size_t cost = kNever;
  Along how = Along::Stay;
};

// On a tie the way considered first stays, so the order of the calls in AlongRow decides between
// equals.
void Consider(Way& best, std::size_t cost, Along how) {
  if (cost < best.cost) best = {cost, how};
}

// Only prices the ways and changes nothing. The start is a parameter because the caller may mean a
// column the cursor will have later, such as 0 after a carriage return. Two plain ASCII cells to
// the right cost 2 bytes by rewriting, against 6 for two steps of a three-byte cuf1.
Way AlongRow(const UpdateContext& c, const TerminalScreen& s, int row, int from, int to) {
  Way best;
  if (from == to) return {0, Along::Stay};
  const int n = std::abs(to - from);
  if (to > from) {
    Consider(best, Cells(c, s, row, from, to), Along::Write);
    Consider(best, Repeated(c.strings.cuf1, n), Along::Step);
    Consider(best, Counted(c.strings.cuf, n), Along::Count);
  } else {
    Consider(best, Repeated(c.strings.cub1, n), Along::Back);
    Consider(best, Counted(c.strings.cub, n), Along::CountBack);
    if (to == 0 && !c.strings.cr.empty()) Consider(best, c.strings.cr.size(), Along::Return);
  }
  Consider(best, Counted(c.strings.hpa, to), Along::Column);
  return best;
}

void Repeat(std::string& out, const std::string& step, int n) {
  for (int i = 0; i < n; ++i) out += step;
}

// Starts from s.col, which must be the column the way was priced from, with the pen unchanged
// since: Write repeats the cells without checking them again.
void GoAlong(const UpdateContext& c, TerminalScreen& s, int row, int to, Along how,
             std::string& out) {
  const int from = s.col, n = std::abs(to - from);
  switch (how) {
    case Along::Stay:
      break;
    case Along::Write:
      for (int col = from; col < to; ++col) out += c.glyphs.text[GlyphOf(Cell(s, row, col))];
      break;
    case Along::Step:
      Repeat(out, c.strings.cuf1, n);
      break;
    case Along::Count:
      c.strings.cuf.Append(out, n);
      break;
    case Along::Column:
      c.strings.hpa.Append(out, to);
      break;
    case Along::Back:
      Repeat(out, c.strings.cub1, n);
      break;
    case Along::CountBack:
      c.strings.cub.Append(out, n);
      break;
    case Along::Return:
      out += c.strings.cr;
      break;
  }
  s.col = to;
}

// How the cursor goes to another row.
enum class Across { Address, Down, Row };

void PutGlyph(const UpdateContext& c, TerminalScreen& s, int row, int col, ShownCell cell,
              std::string& out) {
  // Where a write into the bottom-right cell would scroll the whole terminal, it is made with
  // the margins off, or left out where they cannot be turned off.
  const bool corner = col == c.terminal_cols - 1 && row == c.terminal_rows - 1 &&
                      c.strings.auto_margins && !c.strings.eat_newline;
  // Recorded even when the corner is then left out, so later updates find the cell equal and do
  // not try it again until another one is wanted there.
  Cell(s, row, col) = cell;
  if (corner && (c.strings.rmam.empty() || c.strings.smam.empty())) return;
  // The move comes before the pen changes, so it can still pass over cells drawn like the previous
  // one by writing them again.
  MoveCursor(c, s, row, col, out);
  if (!PenDraws(c.sgr, s.pen, cell)) SetPen(c.sgr, s.pen, LookToDraw(c.sgr, s.pen, cell), out);
  if (corner) out += c.strings.rmam;
  out += c.glyphs.text[GlyphOf(cell)];
  if (corner) out += c.strings.smam;
  // After the last column the cursor waits to wrap, or has wrapped: either way it is not known.
  if (col + 1 >= c.terminal_cols) {
    s.row = s.col = -1;
  } else {
    s.col = col + 1;
  }
}

// Erasing n blanks at once rather than writing them: only where erased cells take the
// current background, and where it saves bytes.
bool EraseWorthIt(const UpdateContext& c, ShownCell blank, int col, int n, bool more) {
  if (!c.strings.erases_with_background || c.strings.ech.empty()) return false;
  // Erasing leaves spaces, so a blank made of another glyph does not qualify.
  if (GlyphOf(blank) != kSpace || !IsBlank(blank)) return false;
  // Erasing leaves the cursor where it was, so when more follows in the row the way past the run
  // counts too. Ten blanks with a five-byte ech are erased at the end of a row's changes, but with
  // a five-byte move after it the cost is 10, not below 10, and spaces are written.
  std::size_t cost = c.strings.ech.Length(n);
  if (more) cost += std::min(Counted(c.strings.cuf, n), Counted(c.strings.hpa, col + n));
  return cost < static_cast<std::size_t>(n);
}

void UpdateRow(const UpdateContext& c, TerminalScreen& s, const ShownCell* next, int row,
               std::string& out) {
  // Points into the model itself, so cells put or erased further down are seen here at once.
  const ShownCell* shown = RowOf(s.cells.data(), row);
  int col = 0;
  while (col < kColumns) {
    if (shown[col] == next[col]) {
      ++col;
      continue;
    }
    // A run of the same blank, up to its last changed cell.
    int last = col;
    // Unchanged cells inside the run are taken along. If columns 5 to 20 want the same blank and
    // only 5 and 12 differ, last is 12 and n is 8; columns 13 to 20 are left alone.
    if (IsBlank(next[col])) {
      for (int end = col + 1; end < kColumns && next[end] == next[col]; ++end)
        if (shown[end] != next[end]) last = end;
    }
    const int n = last - col + 1;
    bool more = false;
    for (int k = last + 1; k < kColumns && !more && n > 1; ++k) more = shown[k] != next[k];
    if (n > 1 && EraseWorthIt(c, next[col], col, n, more)) {
      MoveCursor(c, s, row, col, out);
      // The erased cells take the pen's background, so it has to be right before ech goes out.
      SetPen(c.sgr, s.pen, LookToDraw(c.sgr, s.pen, next[col]), out);
      c.strings.ech.Append(out, n);
      for (int k = col; k <= last; ++k) Cell(s, row, k) = next[k];
      col = last + 1;
      continue;
    }
    PutGlyph(c, s, row, col, next[col], out);
    ++col;
  }
}

// Must weigh the same two forms as Scroll does, or the scroll finder would decide on a price that
// is not the one paid.
std::size_t ShiftCost(const UpdateContext& c, int n, bool up) {
  const std::string& step = up ? c.strings.ind : c.strings.ri;
  const ParamString& counted = up ? c.strings.indn : c.strings.rin;
  std::size_t cost = step.empty() ? kNever : step.size() * static_cast<std::size_t>(n);
  if (!counted.empty()) cost = std::min(cost, counted.Length(n));
  return cost;
}

int ScrollCost(const UpdateContext& c, const RowScroll& r) {
  const bool up = r.shift > 0;
  const std::size_t cost = c.strings.csr.Length(r.top, r.bottom) +
                           c.strings.cup.Length(up ? r.bottom : r.top, 0) +
                           ShiftCost(c, std::abs(r.shift), up) + FullScrollRegion(c).size() +
                           3;  // the cursor is addressed afresh afterwards
  // The cap lets even an impossible cost fit an int, while staying far above what redrawing the
  // rows could take.
  return static_cast<int>(std::min<std::size_t>(cost, 1 << 20));
}

// A positive shift moves rows up. With top 2, bottom 10 and shift 3, rows 5 to 10 land on 2 to 7,
// and rows 8 to 10 become unknown. The shift must not exceed the height of the block, or the size
// of the move would wrap.
void Scroll(const UpdateContext& c, TerminalScreen& s, const RowScroll& r, std::string& out) {
  // Rows that scroll in take the pen's background on a terminal that erases in it; beyond
  // the 80 columns they must stay the terminal's own.
  if (c.strings.erases_with_background && c.terminal_cols > kColumns && s.pen.bg != -1)
    ResetPen(c.sgr, s.pen, out);
  const bool up = r.shift > 0;
  const int n = std::abs(r.shift);
  c.strings.csr.Append(out, r.top, r.bottom);
  // ind scrolls only from the bottom line of the region and ri only from the top one; elsewhere
  // they just move the cursor. This has to follow csr, which moves the cursor itself.
  c.strings.cup.Append(out, up ? r.bottom : r.top, 0);
  const std::string& step = up ? c.strings.ind : c.strings.ri;
  const ParamString& counted = up ? c.strings.indn : c.strings.rin;
  if (!counted.empty() &&
      (step.empty() || counted.Length(n) < step.size() * static_cast<std::size_t>(n))) {
    counted.Append(out, n);
  } else {
    Repeat(out, step, n);
  }
  out += FullScrollRegion(c);
  s.row = s.col = -1;  // setting the region moves the cursor
  const auto row_bytes = sizeof(ShownCell) * kColumns;
  ShownCell* cells = s.cells.data();
  if (up) {
    std::memmove(cells + r.top * kColumns, cells + (r.top + n) * kColumns,
                 row_bytes * static_cast<std::size_t>(r.bottom - r.top + 1 - n));
    // Unknown cells match no wanted cell, so the row pass after the scroll draws these rows in
    // full.
    std::fill(cells + (r.bottom + 1 - n) * kColumns, cells + (r.bottom + 1) * kColumns,
              kUnknownCell);
  } else {
    std::memmove(cells + (r.top + n) * kColumns, cells + r.top * kColumns,
                 row_bytes * static_cast<std::size_t>(r.bottom - r.top + 1 - n));
    std::fill(cells + r.top * kColumns, cells + (r.top + n) * kColumns, kUnknownCell);
  }
}

}  // namespace

void ForgetScreen(TerminalScreen& s) {
  s.cells.fill(kUnknownCell);
  s.pen = Pen{};
  s.row = s.col = -1;
}

// The pen is reset first because some terminals clear to the current background. The cells stay
// unknown even after a clear, so the next update draws all of them, blanks too. With neither
// string the cursor stays unknown as well.
void ClearScreen(const UpdateContext& c, TerminalScreen& s, std::string& out) {
  ForgetScreen(s);
  ResetPen(c.sgr, s.pen, out);
  if (!c.strings.clear.empty()) {
    out += c.strings.clear;
    s.row = s.col = 0;
  } else if (!c.strings.ed.empty()) {
    // ed erases from the cursor onwards, so the cursor goes home first.
    c.strings.cup.Append(out, 0, 0);
    out += c.strings.ed;
    s.row = s.col = 0;
  }
}

// Covers the terminal's own rows, not the layout's: 25 rows on a terminal of 40 still give the
// region 0 to 39.
std::string FullScrollRegion(const UpdateContext& c) {
  const ParamString& csr = c.strings.csr;
  // Without numbers, the region is the whole screen.
  if (csr.direct && csr.params == 2 && csr.add == 1 && csr.a == "\x1b[" && csr.b == ";" &&
      csr.c == "r")
    return "\x1b[r";
  std::string out;
  csr.Append(out, 0, c.terminal_rows - 1);
  return out;
}

// Absolute addressing is the price to beat, and the only way when the position is unknown. Another
// way is taken only if strictly shorter, and the pen is never touched.
void MoveCursor(const UpdateContext& c, TerminalScreen& s, int row, int col, std::string& out) {
  if (s.row == row && s.col == col) return;
  std::size_t best = c.strings.cup.Length(row, col);
  Across across = Across::Address;
  Way along;
  if (s.row == row && s.col >= 0) {
    const Way way = AlongRow(c, s, row, s.col, col);
    if (way.cost < best) {
      GoAlong(c, s, row, col, way.how, out);
      return;
    }
  } else if (s.row >= 0 && s.col >= 0) {
    const int down = row - s.row;
    // The carriage return settles the column first, so it does not matter whether cud1 keeps it.
    // From row 5, column 40 to the start of row 6 this can take 2 bytes, where an ANSI address
    // takes 6.
    if (down > 0 && down <= kMostRepeats && !c.strings.cr.empty() && !c.strings.cud1.empty()) {
      const Way from_start = AlongRow(c, s, row, 0, col);
      const std::size_t cost = c.strings.cr.size() +
                               c.strings.cud1.size() * static_cast<std::size_t>(down) +
                               from_start.cost;
      if (cost < best) {
        best = cost;
        across = Across::Down;
        along = from_start;
      }
    }
    if (!c.strings.vpa.empty()) {
      // Priced on the target row, since cells rewritten on the way are those of that row.
      const Way same_col = AlongRow(c, s, row, s.col, col);
      const std::size_t cost = c.strings.vpa.Length(row) + same_col.cost;
      if (cost < best) {
        best = cost;
        across = Across::Row;
        along = same_col;
      }
    }
  }
  switch (across) {
    case Across::Address:
      c.strings.cup.Append(out, row, col);
      s.row = row;
      s.col = col;
      return;
    case Across::Down:
      out += c.strings.cr;
      Repeat(out, c.strings.cud1, row - s.row);
      s.col = 0;
      break;
    case Across::Row:
      c.strings.vpa.Append(out, row);
      break;
  }
  // Set only now because the steps down were counted from the old row. GoAlong then starts from
  // s.col, which is 0 after Down and unchanged after Row.
  s.row = row;
  GoAlong(c, s, row, col, along.how, out);
}

// next holds rows times kColumns cells. At most one scroll is made, and it comes first: it shifts
// the model too, so the row pass compares with what the terminal shows afterwards and repairs
// whatever the scroll did not bring into place.
void UpdateCells(const UpdateContext& c, TerminalScreen& s, const ShownCell* next, int rows,
                 std::string& out) {
  const bool scrolls = !c.strings.csr.empty() && !c.strings.cup.empty();
  if (scrolls) {
    ScrollChoices choices;
    // Either form is enough for a direction, as Scroll uses whichever exists.
    choices.up = !c.strings.ind.empty() || !c.strings.indn.empty();
    choices.down = !c.strings.ri.empty() || !c.strings.rin.empty();
    choices.glyph_length = &c.glyphs.length;
    choices.cost = [&](const RowScroll& r) { return ScrollCost(c, r); };
    if (const auto scroll = FindScroll(s.cells.data(), next, rows, choices))
      Scroll(c, s, *scroll, out);
  }
  for (int row = 0; row < rows; ++row) {
    const ShownCell* want = RowOf(next, row);
    if (std::memcmp(RowOf(s.cells.data(), row), want, sizeof(ShownCell) * kColumns) == 0) continue;
    UpdateRow(c, s, want, row, out);
  }
}

}  // namespace katalox::platform::terminal
