#pragma once
// Reading the headless screen back: rows and cells as the user sees them, counted from 1.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "frame/program.h"

namespace katalox::testing {

// A screen row (from 1) as UTF-8 glyphs; an empty string for a row beyond the screen.
std::string RowText(const Program& p, int row);
// The same row as its raw CP437 bytes.
std::string RowBytes(const Program& p, int row);
// length cells of a row from column col (both from 1), as UTF-8 glyphs.
std::string TextAt(const Program& p, int col, int row, int length);
std::uint8_t CharAt(const Program& p, int col, int row);
std::uint8_t AttrAt(const Program& p, int col, int row);
// The first cell (column, row), from 1, where text (UTF-8) starts on the screen.
std::optional<std::pair<int, int>> FindText(const Program& p, std::string_view text);
// The whole screen with row numbers and the cursor; with attrs each row's attributes in hex.
std::string ScreenDump(const Program& p, bool attrs = false);

}  // namespace katalox::testing
