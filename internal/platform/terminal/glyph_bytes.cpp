#include "platform/terminal/glyph_bytes.h"

#include <langinfo.h>

#include <climits>
#include <cwchar>
#include <string_view>

#include "platform/cp437.h"

namespace katalox::platform::terminal {
namespace {

void Set(GlyphBytes& g, int code, std::string text) {
  g.length[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(text.size());
  g.text[static_cast<std::size_t>(code)] = std::move(text);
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
  if (std::string_view(nl_langinfo(CODESET)) == "UTF-8") return Utf8Glyphs();
  GlyphBytes g;
  for (int code = 0; code < 256; ++code) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t n = std::wcrtomb(
        bytes, static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(code))), &state);
    Set(g, code, n == static_cast<std::size_t>(-1) ? std::string("?") : std::string(bytes, n));
  }
  return g;
}

}  // namespace katalox::platform::terminal
