/*
 * Emits only what changes between one look and the next. MakeSgrSet prepares a piece for each
 * attribute and colour, keeping bare SGR parameters where the string allows it. SetPen then
 * compares a look with the caller's pen and writes the pieces that differ, as one sequence or one
 * after another. What it leaves out rests on the pen, so the same pen has to follow everything
 * written to the terminal.
 */
#include "platform/terminal/sgr_pen.h"

#include <string_view>

namespace katalox::platform::terminal {
namespace {

constexpr std::string_view kCsi = "\x1b[";

bool SgrParams(std::string_view text) {
  for (const char c : text)
    if ((c < '0' || c > '9') && c != ';' && c != ':') return false;
  return true;
}

// The colour's string: setaf takes the terminal's number; the older setf takes the PC's
// own, whose order it shares.
SgrPiece ColourPiece(const std::string& ansi, const std::string& pc_order, int pc, ColorMode mode,
                     int direct_indexed) {
  if (!ansi.empty()) return MakeSgrPiece(Expand(ansi, TerminalColor(pc, mode, direct_indexed)));
  return MakeSgrPiece(Expand(pc_order, pc));
}

}  // namespace

SgrPiece MakeSgrPiece(std::string text) {
  SgrPiece p;
  const std::string_view t = text;
  // The length test comes first because size() - 3 would wrap on shorter strings. "\x1b[1m" gives
  // "1"; "\x1b[m" gives nothing and stays unjoinable, since an empty parameter means 0 and would
  // reset.
  if (t.size() >= 3 && t.substr(0, 2) == kCsi && t.back() == 'm' &&
      SgrParams(t.substr(2, t.size() - 3))) {
    p.params = std::string(t.substr(2, t.size() - 3));
    p.joinable = !p.params.empty();
  }
  p.text = std::move(text);
  return p;
}

SgrSet MakeSgrSet(const TerminalStrings& strings, ColorMode mode, int direct_indexed) {
  SgrSet s;
  s.reset = strings.sgr0;
  const std::string_view r = s.reset;
  // Finds a bare reset inside a longer sgr0: "\x1b(B\x1b[m" leaves "\x1b(B" before it and nothing
  // after.
  for (std::size_t at = r.find(kCsi); at != std::string_view::npos; at = r.find(kCsi, at + 1)) {
    const std::size_t end = r.find('m', at);
    if (end == std::string_view::npos) break;
    const std::string_view params = r.substr(at + 2, end - at - 2);
    if (SgrParams(params) && (params.empty() || params == "0")) {
      s.reset_before = std::string(r.substr(0, at));
      s.reset_after = std::string(r.substr(end + 1));
      s.reset_joinable = true;
      break;
    }
  }
  // An attribute that nothing can turn off again is never turned on.
  if (!s.reset.empty()) {
    s.bold = MakeSgrPiece(strings.bold);
    s.blink = MakeSgrPiece(strings.blink);
    s.reverse = MakeSgrPiece(strings.reverse);
  }
  const bool ansi = !strings.setaf.empty() && !strings.setab.empty();
  const bool pc_order = !strings.setf.empty() && !strings.setb.empty();
  s.colours = mode != ColorMode::None && (ansi || pc_order);
  if (!s.colours) return s;
  for (int pc = 0; pc < 16; ++pc) {
    const auto i = static_cast<std::size_t>(pc);
    // Both colours come from one family: with setaf but no setab, the empty string sends both to
    // setf and setb.
    s.fg[i] = ColourPiece(ansi ? strings.setaf : "", strings.setf, pc, mode, direct_indexed);
    s.bg[i] = ColourPiece(ansi ? strings.setab : "", strings.setb, pc, mode, direct_indexed);
  }
  return s;
}

void SetPen(const SgrSet& set, Pen& pen, const CellLook& look, std::string& out) {
  const bool bold = look.bold && !set.bold.text.empty();
  const bool blink = look.blink && !set.blink.text.empty();
  const bool reverse = look.reverse && !set.reverse.text.empty();
  // Attributes are not turned off singly, so dropping one takes a full reset.
  const bool reset = !set.reset.empty() && (!pen.known || (pen.bold && !bold) ||
                                            (pen.blink && !blink) || (pen.reverse && !reverse));
  // The colours go back to -1 too, so those the look needs are sent again below.
  if (reset || !pen.known) {
    pen = Pen{};
    pen.known = true;
  }
  const SgrPiece* pieces[5];
  int count = 0;
  if (bold && !pen.bold) pieces[count++] = &set.bold;
  if (blink && !pen.blink) pieces[count++] = &set.blink;
  if (reverse && !pen.reverse) pieces[count++] = &set.reverse;
  if (set.colours && look.fg >= 0 && look.fg != pen.fg)
    pieces[count++] = &set.fg[static_cast<std::size_t>(look.fg)];
  if (set.colours && look.bg != pen.bg)
    pieces[count++] = &set.bg[static_cast<std::size_t>(look.bg)];
  // The reset's 0 must lead, as it clears whatever precedes it: reset, "1" and "31" become
  // "\x1b[0;1;31m".
  bool joined = count + (reset ? 1 : 0) > 1 && (!reset || set.reset_joinable);
  for (int i = 0; i < count; ++i) joined = joined && pieces[i]->joinable;
  if (joined) {
    if (reset) out += set.reset_before;
    out += kCsi;
    if (reset) out += '0';
    for (int i = 0; i < count; ++i) {
      if (reset || i > 0) out += ';';
      out += pieces[i]->params;
    }
    out += 'm';
    if (reset) out += set.reset_after;
  } else {
    if (reset) out += set.reset;
    for (int i = 0; i < count; ++i) out += pieces[i]->text;
  }
  pen.bold = bold;
  pen.blink = blink;
  pen.reverse = reverse;
  if (set.colours) {
    if (look.fg >= 0) pen.fg = look.fg;
    pen.bg = look.bg;
  }
}

// Without sgr0 nothing is written and the pen stays unknown, so the next SetPen starts from a
// blank pen.
void ResetPen(const SgrSet& set, Pen& pen, std::string& out) {
  out += set.reset;
  pen = Pen{};
  pen.known = !set.reset.empty();
}

}  // namespace katalox::platform::terminal
