#pragma once
// The sixteen PC text colours, attributes built from them, and the looks boxes share.

#include <cstdint>

namespace katalox {

inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kBlue = 1;
inline constexpr std::uint8_t kGreen = 2;
inline constexpr std::uint8_t kCyan = 3;
inline constexpr std::uint8_t kRed = 4;
inline constexpr std::uint8_t kMagenta = 5;
inline constexpr std::uint8_t kBrown = 6;
inline constexpr std::uint8_t kLightGray = 7;
inline constexpr std::uint8_t kDarkGray = 8;
inline constexpr std::uint8_t kLightBlue = 9;
inline constexpr std::uint8_t kLightGreen = 10;
inline constexpr std::uint8_t kLightCyan = 11;
inline constexpr std::uint8_t kLightRed = 12;
inline constexpr std::uint8_t kLightMagenta = 13;
inline constexpr std::uint8_t kYellow = 14;
inline constexpr std::uint8_t kWhite = 15;

// A cell attribute: the background in the high nibble, the foreground in the low one.
constexpr std::uint8_t Attr(std::uint8_t fg, std::uint8_t bg) {
  return static_cast<std::uint8_t>((bg & 0x0F) << 4 | (fg & 0x0F));
}

// The attributes of a box's title and of its frame.
struct BoxStyle {
  std::uint8_t title;
  std::uint8_t frame;
};

// The small choice boxes under the menu bar (add method, sort order) and the label box.
inline constexpr BoxStyle kChoiceBox{Attr(kYellow, kBlue), Attr(kRed, kBlue)};
// Notes that the user reads and that go away by themselves or on a key.
inline constexpr BoxStyle kNoteBox{Attr(kLightBlue, kCyan), Attr(kLightCyan, kBlue)};
// Prompts and errors of the diskette work.
inline constexpr BoxStyle kAlertBox{Attr(kLightGray, kRed), Attr(kRed, kLightGray)};
// The scan's file list.
inline constexpr BoxStyle kListBox{Attr(kBlue, kLightGray), Attr(kYellow, kBlack)};
// The catalogue store at work: loading, sorting, saving.
inline constexpr BoxStyle kBusyBox{Attr(kGreen, kBlack), Attr(kBlack, kGreen)};
inline constexpr BoxStyle kHelpBox{Attr(kRed, kBlue), Attr(kRed, kBlue)};
inline constexpr BoxStyle kMenuBarBox{Attr(kYellow, kBlue), Attr(kYellow, kBlue)};
// A file that could not be read or written: not a routine message.
inline constexpr BoxStyle kFailureBox{Attr(kWhite, kRed), Attr(kWhite, kRed)};

}  // namespace katalox
