/*
 * Turns a terminfo entry into plain strings, flags and numbers, and writes numbers into its
 * templates. An entry has to be loaded first, since the readers work on the curses library's
 * global cur_term and give empty results without one. Each string loses its padding as it is read;
 * cursor and count templates are then split into literal pieces where their form allows. Such a
 * template is later written by joining the pieces with decimal numbers, and any other non-empty
 * one is expanded by the library on each use.
 */
#include "platform/terminal/terminal_strings.h"

#include <curses.h>
#include <term.h>

#include <cstring>

namespace katalox::platform::terminal {
namespace {

// Digits come out lowest first, so they are buffered and copied backwards. The do loop makes 0
// give one digit, and a negative number is written as 0.
void AppendNumber(std::string& out, int n) {
  char digits[12];
  int used = 0;
  unsigned value = n < 0 ? 0u : static_cast<unsigned>(n);
  do {
    digits[used++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (used > 0) out += digits[--used];
}

// Has to agree with AppendNumber, negatives as 0 included, or ParamString::Length would differ
// from what Append writes.
std::size_t Digits(int n) {
  std::size_t d = 1;
  for (unsigned value = n < 0 ? 0u : static_cast<unsigned>(n); value >= 10; value /= 10) ++d;
  return d;
}

// The literal text of a template up to its next %-code ("%%" is a percent sign); false when
// what follows is anything but one of the codes the direct form knows.
bool TakeLiteral(std::string_view text, std::size_t& at, std::string& literal) {
  while (at < text.size()) {
    if (text[at] != '%') {
      literal += text[at++];
      continue;
    }
    if (text.substr(at, 2) == "%%") {
      literal += '%';
      at += 2;
      continue;
    }
    return true;
  }
  return true;
}

// On a mismatch the position stays put, so an optional code can be tried and passed over.
bool Take(std::string_view text, std::size_t& at, std::string_view code) {
  if (text.substr(at, code.size()) != code) return false;
  at += code.size();
  return true;
}

// Whether a template takes a parameter as a string (%s, %l): every one used here takes numbers,
// which terminfo's expansion would then read as a pointer.
bool TakesAString(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    std::size_t j = i + 1;
    if (text[j] == '%') {
      i = j;
      continue;
    }
    // Skips flags, width and precision, so that a form such as "%:-10s" is still seen as taking a
    // string.
    while (j < text.size() &&
           std::string_view(":-+# .0123456789").find(text[j]) != std::string_view::npos)
      ++j;
    if (j < text.size() && (text[j] == 's' || text[j] == 'l')) return true;
    // The loop's own increment then lands on j, which may itself be the next percent sign.
    i = j - 1;
  }
  return false;
}

// tigetflag gives 0 for an absent flag and -1 for a name that is no flag; both count as false.
bool Flag(const char* name) {
  return tigetflag(name) > 0;
}

int Number(const char* name) {
  return tigetnum(name);
}

}  // namespace

void ParamString::Append(std::string& out, int p1, int p2) const {
  if (text.empty()) return;
  if (!direct) {
    out += Expand(text, p1, p2);
    return;
  }
  out += a;
  AppendNumber(out, p1 + add);
  // With one parameter b is the tail of the template, and p2 is ignored.
  if (params == 1) {
    out += b;
    return;
  }
  out += b;
  AppendNumber(out, p2 + add);
  out += c;
}

// Counts the bytes Append would add without building the direct form. The template
// "\E[%i%p1%d;%p2%dH" with 4 and 9 gives 2 + 1 + 1 + 2 + 1 = 7, for ESC [5;10H.
std::size_t ParamString::Length(int p1, int p2) const {
  if (text.empty()) return 0;
  if (!direct) return Expand(text, p1, p2).size();
  std::size_t n = a.size() + Digits(p1 + add) + b.size();
  if (params == 2) n += Digits(p2 + add) + c.size();
  return n;
}

// Parses left to right: literal, optional %i, first number, literal, then either the end or a
// second number and its tail. "\E[%i%p1%d;%p2%dH" yields add 1, a "\E[", b ";" and c "H". Each
// early return after text is set leaves direct false, so the pieces gathered so far are not used
// and the whole template goes to Expand.
ParamString MakeParamString(std::string text) {
  ParamString s;
  if (TakesAString(text)) return s;  // as good as none
  s.text = std::move(text);
  const std::string_view t = s.text;
  std::size_t at = 0;
  std::string literal;
  TakeLiteral(t, at, literal);
  if (Take(t, at, "%i")) {
    s.add = 1;
    TakeLiteral(t, at, literal);
  }
  if (!Take(t, at, "%p1%d")) return s;
  s.a = std::move(literal);
  literal.clear();
  TakeLiteral(t, at, literal);
  if (at == t.size()) {
    s.b = std::move(literal);
    s.params = 1;
    s.direct = true;
    return s;
  }
  if (!Take(t, at, "%p2%d")) return s;
  s.b = std::move(literal);
  literal.clear();
  TakeLiteral(t, at, literal);
  if (at != t.size()) return s;
  s.c = std::move(literal);
  s.params = 2;
  s.direct = true;
  return s;
}

bool LoadTerminfo(const char* term, int fd) {
  TERMINAL* before = cur_term;
  int error = 0;
  // With an error pointer given, setupterm reports failure by its result; with a null one it would
  // print a message and end the process.
  if (setupterm(term, fd, &error) != OK) {
    cur_term = before;
    return false;
  }
  // The old entry is freed only once the new one has loaded, so a failure leaves it usable.
  if (before != nullptr && before != cur_term) del_curterm(before);
  return true;
}

void UnloadTerminfo() {
  if (cur_term != nullptr) del_curterm(cur_term);
}

std::string TerminfoString(const char* name) {
  if (cur_term == nullptr) return {};
  const char* value = tigetstr(name);
  // tigetstr gives null for an absent string and -1 cast to a pointer for a name that is no string
  // capability; neither may be read as text.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return WithoutPadding(value);
}

TerminalStrings ReadTerminalStrings() {
  TerminalStrings s;
  if (cur_term == nullptr) return s;
  s.sgr0 = TerminfoString("sgr0");
  s.bold = TerminfoString("bold");
  s.blink = TerminfoString("blink");
  s.reverse = TerminfoString("rev");
  s.civis = TerminfoString("civis");
  s.cnorm = TerminfoString("cnorm");
  s.smcup = TerminfoString("smcup");
  s.rmcup = TerminfoString("rmcup");
  s.smkx = TerminfoString("smkx");
  s.rmkx = TerminfoString("rmkx");
  s.smm = TerminfoString("smm");
  s.clear = TerminfoString("clear");
  s.ed = TerminfoString("ed");
  s.bel = TerminfoString("bel");
  s.flash = TerminfoString("flash");
  s.cr = TerminfoString("cr");
  s.cud1 = TerminfoString("cud1");
  s.cuf1 = TerminfoString("cuf1");
  s.cub1 = TerminfoString("cub1");
  s.ind = TerminfoString("ind");
  s.ri = TerminfoString("ri");
  s.smam = TerminfoString("smam");
  s.rmam = TerminfoString("rmam");
  s.oc = TerminfoString("oc");
  s.cup = MakeParamString(TerminfoString("cup"));
  s.csr = MakeParamString(TerminfoString("csr"));
  s.hpa = MakeParamString(TerminfoString("hpa"));
  s.vpa = MakeParamString(TerminfoString("vpa"));
  s.cuf = MakeParamString(TerminfoString("cuf"));
  s.cub = MakeParamString(TerminfoString("cub"));
  s.ech = MakeParamString(TerminfoString("ech"));
  s.indn = MakeParamString(TerminfoString("indn"));
  s.rin = MakeParamString(TerminfoString("rin"));
  s.setaf = TerminfoString("setaf");
  s.setab = TerminfoString("setab");
  s.setf = TerminfoString("setf");
  s.setb = TerminfoString("setb");
  s.initc = TerminfoString("initc");
  s.auto_margins = Flag("am");
  s.eat_newline = Flag("xenl");
  s.erases_with_background = Flag("bce");
  s.can_change_colors = Flag("ccc");
  s.colors = Number("colors");
  s.entry_rows = Number("lines");
  s.entry_cols = Number("cols");
  return s;
}

std::string WithoutPadding(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      // Resumes after the closing bracket: "a$<5>b" becomes "ab". An unclosed "$<" is kept as
      // ordinary text.
      const std::size_t end = text.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string Expand(const std::string& text, int p1, int p2, int p3, int p4) {
  if (text.empty() || TakesAString(text)) return {};
  // The result lies in a buffer the library owns and reuses, so it is copied into a string at
  // once.
  const char* out = tiparm(text.c_str(), p1, p2, p3, p4);
  return out != nullptr ? WithoutPadding(out) : std::string();
}

}  // namespace katalox::platform::terminal
