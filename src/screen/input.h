#pragma once
// The one way screens read input: the next key, extended key or mouse click.  What a key or
// a click means, and whether a key typed during a click wins over it, stays with each screen.

#include <cstdint>

#include "platform/mouse_driver.h"

namespace katalox {

struct ScreenServices;

enum class InputKind : std::uint8_t { kNone, kKey, kExtendedKey, kClick };

// Mouse buttons, also as sets of them.
inline constexpr std::uint8_t kLeftButton = 1;
inline constexpr std::uint8_t kRightButton = 2;
inline constexpr std::uint8_t kMiddleButton = 4;

struct Input {
  InputKind kind = InputKind::kNone;
  std::uint8_t code = 0;        // the character as typed, or the extended key's scan code
  std::uint8_t button = 0;      // the button of a click
  platform::MouseReport press;  // the report in which the button went down
  platform::MouseReport mouse;  // the last report read: where a followed click was released
  std::uint8_t seen = 0;        // every button down in some report from the press on

  bool IsKey() const { return kind == InputKind::kKey; }
  bool IsExtended() const { return kind == InputKind::kExtendedKey; }
  bool IsClick() const { return kind == InputKind::kClick; }
  int Col() const { return mouse.x / 8 + 1; }  // the cell of the last report, from 1
  int Row() const { return mouse.y / 8 + 1; }
  // Pressed and released inside the pointer's ranges, not beyond them at their edge.
  bool InRange() const { return press.in_range && mouse.in_range; }
};

struct InputRules {
  std::uint8_t buttons = kLeftButton | kRightButton;  // buttons whose presses count
  // Buttons whose click means the same wherever it lands (a right click as Escape).  A click
  // of any other button counts only inside the pointer's ranges: a screen reads it by where
  // it is, and beyond the ranges it would act at their edge, where the user did not click.
  std::uint8_t anywhere = 0;
  bool key_first = false;  // a key already waiting is taken before the mouse is read
};

// For the waits that take a left click as Enter and a right click as Escape.
inline constexpr InputRules kClicksAnywhere{.anywhere = kLeftButton | kRightButton};

// One look, after a wait for something to look at (a key or a mouse report): a press of a
// counted button (not yet released), wherever it is, else a waiting key, else kNone; with
// key_first the key is looked for before the mouse and not after it.  Without a mouse it
// waits for a key, as there is nothing else to watch.
Input PollInput(ScreenServices& ui, InputRules rules = {});
// Reads on until the button of a press is up again; the result is the click with the
// report of its release.
Input FollowClick(ScreenServices& ui, Input press);
// Whether the other button went down during the click in: then that button is followed up
// too, and in becomes its click.  The set-up screens take such a click as Escape.
bool OtherButtonJoined(ScreenServices& ui, Input& in);
// Waits for a whole key or a click (pressed and released); a click outside the pointer's
// ranges is passed over unless its button is one of rules.anywhere.
Input NextInput(ScreenServices& ui, InputRules rules = {});

// Whether a key is waiting, without waiting for one.
bool KeyWaiting(ScreenServices& ui);
// Waits for a whole key: an extended key is its 0 and its scan code together, so that the
// scan code cannot come back later as a key of its own.
Input ReadKeyInput(ScreenServices& ui);

}  // namespace katalox
