#pragma once
// A TeleDisk file of advanced compression ("td"), made the file without it ("TD") that
// libdsk reads: the header's signature and CRC changed, and all after the header unpacked.
// Pure.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace katalox::platform {

// TeleDisk's CRC: 16 bits, polynomial A097h, from 0, most significant bit first.
std::uint16_t TeleDiskCrc(std::span<const std::uint8_t> bytes);

// False for a header that fails its CRC, for the older compression of TeleDisk 1.x (before
// version 2.0), and for a file that would unpack past limit.
bool UnpackTeleDisk(std::span<const std::uint8_t> file, std::size_t limit,
                    std::vector<std::uint8_t>& out);

}  // namespace katalox::platform
