#pragma once
// The title screens shown before the main screen and after the user's mode is back.

#include <array>
#include <string>

namespace katalox {

struct ScreenServices;

enum class TitleKind { Opening, Closing };

inline constexpr int kBannerRows = 6;
inline constexpr int kBannerWidth = 70;
// The six CP437 rows of the THANKS banner.
std::array<std::string, kBannerRows> ThanksBanner();

void ShowTitleScreen(ScreenServices& ui, TitleKind kind);

}  // namespace katalox
