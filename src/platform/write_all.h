#pragma once
// The whole of a buffer written to a descriptor, across short writes, interrupted calls and a
// descriptor that is non-blocking.

#include <cstdint>
#include <span>
#include <string_view>

namespace katalox::platform {

// 0, or the errno of the write that failed (EIO for one that wrote nothing).
int WriteAll(int fd, std::span<const std::uint8_t> bytes);
int WriteAll(int fd, std::string_view text);

}  // namespace katalox::platform
