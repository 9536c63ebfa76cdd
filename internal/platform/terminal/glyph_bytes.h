#pragma once
// The bytes that show each code page 437 glyph on the terminal.

#include <array>
#include <cstdint>
#include <string>

namespace katalox::platform::terminal {

struct GlyphBytes {
  std::array<std::string, 256> text;
  std::array<std::uint8_t, 256> length{};
};

// UTF-8.
GlyphBytes Utf8Glyphs();
// In the locale's character set: UTF-8 where that is it; elsewhere the locale's own character
// where it has one, and where it has none an ASCII shape for the lines, shades and arrows
// ("+", "-", "|", "#", "^" ...) and "?" for the rest.
GlyphBytes GlyphsForLocale();

}  // namespace katalox::platform::terminal
