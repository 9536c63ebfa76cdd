/*
 * Turns each of the 256 codes into Unicode and then into UTF-8 or the current locale's encoding,
 * with a one-byte ASCII shape where that conversion fails.
 */
#include "platform/terminal/glyph_bytes.h"

#include <langinfo.h>

#include <climits>
#include <cwchar>
#include <string_view>

#include "platform/cp437.h"

namespace katalox::platform::terminal {
namespace {

void Set(GlyphBytes& g, int code, std::string text) {
  // The length must be taken before text is moved from; one character's few bytes fit its 8 bits.
  g.length[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(text.size());
  g.text[static_cast<std::size_t>(code)] = std::move(text);
}

// What stands in for a glyph the locale's character set lacks: the screen's lines, shades
// and arrows as ASCII shapes, anything else a question mark.
char AsciiStandIn(int code) {
  // 0xBA, 0xC4 and 0xCD also fall in the '+' range below, so straight lines go first: 0xCD gives
  // '-', not '+'.
  if (code == 0xB3 || code == 0xBA) return '|';
  if (code == 0xC4 || code == 0xCD) return '-';
  if (code >= 0xB4 && code <= 0xDA) return '+';
  if ((code >= 0xB0 && code <= 0xB2) || (code >= 0xDB && code <= 0xDF)) return '#';
  switch (code) {
    case 0x18:
    case 0x1E:
      return '^';
    case 0x19:
    case 0x1F:
      return 'v';
    case 0x10:
    case 0x1A:
      return '>';
    case 0x11:
    case 0x1B:
      return '<';
    default:
      return '?';
  }
}

}  // namespace

GlyphBytes Utf8Glyphs() {
  GlyphBytes g;
  for (int code = 0; code < 256; ++code) {
    std::string text;
    AppendUtf8(text, Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    Set(g, code, std::move(text));
  }
  return g;
}

GlyphBytes GlyphsForLocale() {
  // The codeset is that of the locale set by setlocale, which must therefore have run before.
  if (std::string_view(nl_langinfo(CODESET)) == "UTF-8") return Utf8Glyphs();
  GlyphBytes g;
  for (int code = 0; code < 256; ++code) {
    char bytes[MB_LEN_MAX];
    // A fresh state for each code keeps a shift state or failed conversion from reaching the next
    // glyph.
    std::mbstate_t state{};
    const std::size_t n = std::wcrtomb(
        bytes, static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(code))), &state);
    Set(g, code,
        n == static_cast<std::size_t>(-1) ? std::string(1, AsciiStandIn(code))
                                          : std::string(bytes, n));
  }
  return g;
}

}  // namespace katalox::platform::terminal
