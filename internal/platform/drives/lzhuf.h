#pragma once
// The LZHUF decompressor of TeleDisk's advanced compression: LZSS over a 4 KB window, its
// literals and match lengths in adaptive Huffman codes, as in the public LZHUF program of
// 1988.  Pure, and safe on hostile input: it never reads past the input, never writes past
// the limit, and every table index stays inside its table whatever the bits say.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace katalox::platform {

// Unpacks the whole of in, which has no length of its own: up to the last whole code (the
// bits of a part code at the end are the compressor's padding).  False, out cut short,
// when the unpacked bytes would pass limit.
bool UnpackLzhuf(std::span<const std::uint8_t> in, std::size_t limit,
                 std::vector<std::uint8_t>& out);

}  // namespace katalox::platform
