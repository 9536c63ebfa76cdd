#pragma once
// The display adapter and the screen layouts: 25 lines, or 43/50 lines on EGA/VGA.

#include <cstdint>

#include "frame/frame_state.h"
#include "platform/machine.h"
#include "screen/layout.h"

namespace katalox {

struct ScreenServices;

// Adapter codes of DetectAdapter.
inline constexpr std::uint8_t kAdapterCga = 2;
inline constexpr std::uint8_t kAdapterEgaMono = 3;
inline constexpr std::uint8_t kAdapterEgaColor = 4;
inline constexpr std::uint8_t kAdapterVgaMono = 5;
inline constexpr std::uint8_t kAdapterVgaColor = 6;

inline constexpr Layout kLayout25{25, 0, 0, 0};
inline constexpr Layout kLayout43{43, 5, 6, 11};
inline constexpr Layout kLayout50{50, 10, 8, 13};

std::uint8_t DetectAdapter(platform::Machine& m);
// Toggles between the 25-line layout and the taller one the adapter allows, unless a
// switch pins the layout.  Used at start-up and by the main menu's "M".
void SetScreenMode(ScreenServices& ui, FrameState& frame);

}  // namespace katalox
