#pragma once
// What the terminal's terminfo entry says it can do, read once into plain strings: a frame is
// then put together without asking terminfo again.

#include <cstddef>
#include <string>
#include <string_view>

namespace katalox::platform::terminal {

// A string that takes one or two numbers (a cursor address, a scroll region, a count).
struct ParamString {
  std::string text;  // as terminfo has it, padding removed; empty where the terminal has none
  // The usual form, "<a>%p1%d<b>%p2%d<c>" with an optional %i (numbers from 1), is written
  // out directly; any other goes through terminfo's own expansion.
  bool direct = false;
  int params = 0;
  int add = 0;
  std::string a, b, c;

  bool empty() const { return text.empty(); }
  void Append(std::string& out, int p1, int p2 = 0) const;
  std::size_t Length(int p1, int p2 = 0) const;
};

// A template that takes a string parameter counts as none.
ParamString MakeParamString(std::string text);

struct TerminalStrings {
  // Empty where the terminal has none.
  std::string sgr0, bold, blink, reverse;
  std::string civis, cnorm;
  std::string smcup, rmcup, smkx, rmkx, smm;
  std::string clear, ed, bel, flash;
  std::string cr, cud1, cuf1, cub1, ind, ri;
  std::string smam, rmam;
  std::string oc;
  ParamString cup, csr, hpa, vpa, cuf, cub, ech, indn, rin;
  // Templates of up to four numbers, expanded when the colours are chosen.
  std::string setaf, setab, setf, setb, initc;
  bool auto_margins = false;            // am: a write into the last column moves to the next row
  bool eat_newline = false;             // xenl: ... but only once the next character comes
  bool erases_with_background = false;  // bce: erased cells take the current background
  bool can_change_colors = false;       // ccc
  int colors = -1;
  int entry_rows = 0, entry_cols = 0;  // the size the entry names, for a terminal that tells none
};

// Loads the terminfo entry of the terminal type term ($TERM for nullptr) for the terminal on
// fd; false when there is none.  Replaces any entry loaded before.
bool LoadTerminfo(const char* term, int fd);
void UnloadTerminfo();
// From the loaded entry.
std::string TerminfoString(const char* name);
TerminalStrings ReadTerminalStrings();

// text without its padding ("$<5>"), which only slow hardware terminals need.
std::string WithoutPadding(std::string_view text);
// A template with its numbers put in, padding removed; empty for one that takes a string.
std::string Expand(const std::string& text, int p1, int p2 = 0, int p3 = 0, int p4 = 0);

}  // namespace katalox::platform::terminal
