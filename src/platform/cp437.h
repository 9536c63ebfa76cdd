#pragma once
// Code page 437, the PC's character set, to and from Unicode.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace katalox::platform {

// The glyph the PC shows for a byte: 0 draws as a space, 1-31 and 7Fh as the PC's symbols.
char32_t Cp437ToUnicode(std::uint8_t code);
// The byte that shows a code point; printable ASCII maps to itself.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// CP437 bytes as UTF-8 text, each byte as the glyph it shows.
std::string Cp437ToUtf8(std::string_view bytes);
// UTF-8 text as the CP437 bytes that show it; none when it is not UTF-8 or holds a character
// CP437 lacks.
std::optional<std::string> Utf8ToCp437(std::string_view text);
// What NextCodePoint gives for a byte that starts no valid UTF-8 sequence.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;
// The code point of the UTF-8 sequence at text[i] (i below text's size), moving i past it;
// a byte that starts no valid sequence (overlong, a surrogate, beyond Unicode, cut short) is
// kNotUtf8 on its own.
char32_t NextCodePoint(std::string_view text, std::size_t& i);
// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace katalox::platform
