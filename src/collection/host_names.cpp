/*
 * Compares, cleans and converts file names without changing them. The three conversions walk the
 * text with NextCodePoint, which moves the index on, so their loops have no step of their own.
 * They differ over a character that cannot be shown: PrintableName and CommentCells put "?" in its
 * place, while CommentCellsExactly gives up on the whole text.
 */
#include "collection/host_names.h"

#include <optional>

#include "platform/cp437.h"

namespace katalox::collection {

namespace {

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

// The cell that shows c in a comment, if any: no control character, nothing CP437 lacks.
std::optional<std::uint8_t> ShownCell(char32_t c) {
  if (c == platform::kNotUtf8 || c < 0x20 || c == 0x7F) return std::nullopt;
  return platform::UnicodeToCp437(c);
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (Digit(a[i]) && Digit(b[j])) {
      const std::size_t a_start = i, b_start = j;
      while (i < a.size() && Digit(a[i])) ++i;
      while (j < b.size() && Digit(b[j])) ++j;
      std::string_view x = a.substr(a_start, i - a_start);
      std::string_view y = b.substr(b_start, j - b_start);
      // Leading zeros say nothing of the value.
      while (x.size() > 1 && x.front() == '0') x.remove_prefix(1);
      while (y.size() > 1 && y.front() == '0') y.remove_prefix(1);
      // Without leading zeros the longer run is the larger number, and runs of equal length
      // compare as text. No run is converted, so none can overflow: "2" against "10" is one digit
      // against two, hence less.
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      continue;
    }
    // Unsigned, so that bytes from 0x80 up sort after ASCII even where char is signed.
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // The name that ran out first sorts first: "disk" before "disk2".
  if ((i < a.size()) != (j < b.size())) return i >= a.size();
  // Equal but for leading zeros: still one order, whatever the folder's.
  return a < b;
}

std::string PrintableName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const char32_t c = platform::NextCodePoint(name, i);
    // 0x80 to 0x9F are control characters too.
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    if (c == platform::kNotUtf8 || control) {
      out += '?';
    } else {
      platform::AppendUtf8(out, c);
    }
  }
  return out;
}

std::string CommentCells(std::string_view name) {
  std::string cells;
  for (std::size_t i = 0; i < name.size();) {
    const std::optional<std::uint8_t> cell = ShownCell(platform::NextCodePoint(name, i));
    cells += cell ? static_cast<char>(*cell) : '?';
  }
  return cells;
}

std::optional<std::string> CommentCellsExactly(std::string_view text) {
  std::string cells;
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<std::uint8_t> cell = ShownCell(platform::NextCodePoint(text, i));
    if (!cell) return std::nullopt;
    cells += static_cast<char>(*cell);
  }
  return cells;
}

}  // namespace katalox::collection
