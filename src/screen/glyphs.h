#pragma once
// The block characters of the PC character set that screens fill areas with.

#include <cstdint>

namespace katalox {

inline constexpr std::uint8_t kLightShade = 0xB0;
inline constexpr std::uint8_t kMediumShade = 0xB1;
inline constexpr std::uint8_t kFullBlock = 0xDB;

}  // namespace katalox
