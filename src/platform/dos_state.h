#pragma once
// The disk operating system's own per-run state.

#include <cstdint>

namespace katalox::platform {

struct DosState {
  // The disk transfer address: the buffer the control-block services work in.
  std::uint8_t* transfer_address = nullptr;
};

}  // namespace katalox::platform
