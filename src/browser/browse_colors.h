#pragma once
// The fixed looks of the browser's boxes (the list rows take the user's colour scheme).

#include <cstdint>

#include "screen/colors.h"

namespace katalox {

// The key help under the list and the forms, and the search prompt over it.
inline constexpr BoxStyle kKeyHelpBox = kNoteBox;
inline constexpr BoxStyle kBrowseListBox{Attr(kYellow, kCyan), Attr(kYellow, kBlack)};
inline constexpr std::uint8_t kMouseMarkAttr = Attr(kYellow, kRed);
inline constexpr BoxStyle kOldEntryBox{Attr(kBlack, kLightGray), Attr(kBlack, kLightGray)};
inline constexpr BoxStyle kEntryFormBox{Attr(kBlack, kLightGray), Attr(kYellow, kLightGray)};
// Texts in the form boxes keep the background of the list colours they open in.
inline constexpr std::uint8_t kFormTextColor = kYellow;
inline constexpr std::uint8_t kFormNoteColor = kWhite;

}  // namespace katalox
