#include "browser/browse_input.h"

#include "browser/browse_layout.h"
#include "browser/browse_screen.h"
#include "browser/list_moves.h"
#include "platform/text_layer.h"
#include "screen/input.h"
#include "screen/key_codes.h"

namespace katalox {

namespace {

struct Zone {
  int first, last;  // screen columns
  std::uint8_t code;
  bool extended;
};

// Key help lines 1 to 6, left to right.  The columns are fixed, near but not on the label
// texts' extents.
constexpr Zone kHelpZones[6][6] = {
    {{21, 21, kUp, true},
     {22, 22, kDown, true},
     {24, 26, kPgUp, true},
     {28, 30, kPgDn, true},
     {42, 45, kHome, true},
     {47, 49, kEnd, true}},
    {{21, 38, kCtrlT, false}, {42, 59, kSpace, false}},
    {{21, 36, kCtrlD, false}, {42, 61, kCtrlA, false}},
    {{21, 36, 'F', false}, {42, 57, 'D', false}},
    {{21, 35, kCtrlV, false}, {42, 62, 'S', false}},
    {{21, 36, kEnter, false}, {42, 59, kEscape, false}},
};

// A look at the keyboard that does not wait: the cursor walks on while nothing is typed.
bool KeyTyped(BrowseScreen& b) {
  auto& m = b.ui.m();
  platform::PollInput(m, 0);
  return !m.keys.empty();
}

// Moves the cursor line to list row target, one row at a time; stops early when a key
// comes or the catalogue ends.
void MoveCursorToRow(BrowseScreen& b, int target) {
  auto& m = b.ui.m();
  const auto moved = [&](void (*move)(BrowseScreen&)) {
    const int before = b.state.CurrentIndex;
    move(b);
    return b.state.CurrentIndex != before;
  };
  while (platform::WhereY(m) < target && !KeyTyped(b) && moved(CursorDown)) {
  }
  while (platform::WhereY(m) > target && !KeyTyped(b) && moved(CursorUp)) {
  }
}

// What a left click released at (col, row) stands for; false: nothing, the wait goes on.
bool ClickKey(BrowseScreen& b, int col, int row, BrowseKey& key) {
  const int top = ListTopRow(b);
  if (col == kListLeft) {
    if (row == top) {
      key = {kDown, true, true};
      return true;
    }
    if (row == ListBottomRow(b)) {
      key = {kUp, true, true};
      return true;
    }
    if (row > top && row <= top + PageRows(b)) {
      MoveCursorToRow(b, row - top);
      key = {kEnter, false, true};
      return true;
    }
    return false;
  }
  for (int k = 1; k <= 6; ++k) {
    if (row != KeyHelpLineRow(b, k)) continue;
    for (const Zone& z : kHelpZones[k - 1]) {
      if (z.first != 0 && col >= z.first && col <= z.last) {
        key = {z.code, z.extended, true};
        return true;
      }
    }
  }
  return false;
}

BrowseKey FromKeyboard(const Input& in) {
  return {in.code, in.IsExtended(), false};
}

// A left click acts by where it lands, inside the pointer's ranges; a right click anywhere
// is Esc.
BrowseKey ReadWithMouse(BrowseScreen& b) {
  for (;;) {
    const Input in = NextInput(b.ui, {.anywhere = kRightButton});
    if (!in.IsClick()) return FromKeyboard(in);
    BrowseKey key;
    bool taken = true;
    if (in.button == kLeftButton) {
      taken = ClickKey(b, in.Col(), in.Row(), key);
    } else {
      key = {kEscape, false, true};
    }
    // A key typed meanwhile is read as typed, never as the click's extended key.
    if (KeyWaiting(b.ui)) return FromKeyboard(ReadKeyInput(b.ui));
    if (taken) return key;
  }
}

}  // namespace

BrowseKey ReadBrowseInput(BrowseScreen& b) {
  const BrowseKey key =
      b.ui.mouse.MousePresent ? ReadWithMouse(b) : FromKeyboard(ReadKeyInput(b.ui));
  b.state.MouseExtendedKey = key.extended && key.clicked;
  b.ui.boxes.LastKey = key.code;
  return key;
}

}  // namespace katalox
