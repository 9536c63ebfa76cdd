/*
 * Changes case byte by byte, returning a new string for text.
 */
#include "screen/text_case.h"

namespace katalox {

std::uint8_t UpperCaseKey(std::uint8_t key) {
  // 'b' gives 98 - 97 + 65 = 66, which is 'B'.
  return key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 'a' + 'A') : key;
}

std::string UpperCaseText(std::string_view text) {
  std::string out(text);
  // As unsigned values, bytes above 127 lie past 'z' and come back unchanged.
  for (char& c : out) c = static_cast<char>(UpperCaseKey(static_cast<std::uint8_t>(c)));
  return out;
}

std::string LowerCaseText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace katalox
