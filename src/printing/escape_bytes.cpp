#include "printing/escape_bytes.h"

#include <cstdint>

namespace katalox {

std::string EscapeBytes(std::string_view text) {
  std::string bytes;
  std::size_t i = 0;
  while (i < text.size()) {
    std::uint16_t value = 0;
    if (text[i] == '#') ++i;
    while (i < text.size() && text[i] != ',') {
      // Digits are not checked: whatever the user typed counts, with the 16-bit wrap.
      value = static_cast<std::uint16_t>(value * 10 + (static_cast<unsigned char>(text[i]) - 48));
      ++i;
    }
    if (bytes.size() < kEscapeBytesMax) bytes += static_cast<char>(value & 0xFF);
    ++i;  // the comma
  }
  return bytes;
}

}  // namespace katalox
