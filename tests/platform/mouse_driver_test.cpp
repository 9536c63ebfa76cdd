#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

#include "platform/text_layer.h"
#include "support/test_program.h"

namespace katalox {
namespace {

using testing::MakeTestProgram;
using testing::MouseButton;

platform::MouseReport Read(platform::Machine& m) {
  return ReadMouse(m);
}

TEST(Mouse, PresentOnlyWithADriver) {
  for (bool mouse : {false, true}) {
    auto t = MakeTestProgram({.mouse = mouse});
    EXPECT_EQ(t.p.ui.mouse.MousePresent, mouse);
  }
}

TEST(Mouse, ResetHidesCentresAndOpensTheWholeScreen) {
  for (auto [rows, centre_y] : {std::pair{25, 96}, {43, 168}, {50, 200}}) {
    auto t = MakeTestProgram({.rows = rows, .mouse = true});
    platform::SetTextMode(t.m, rows == 25 ? platform::kMode80x25 : platform::kModeTall);
    SetMouseXRange(t.m, 100, 50);
    ShowMouse(t.m);
    ResetMouse(t.m);
    const platform::MouseDriver& d = t.m.mouse;
    EXPECT_EQ(d.show_counter, -1);
    EXPECT_EQ(d.x, 320);
    EXPECT_EQ(d.y, centre_y);
    EXPECT_EQ(d.min_x, 0);
    EXPECT_EQ(d.max_x, 639);
    EXPECT_EQ(d.max_y, rows * 8 - 1);
  }
}

TEST(Mouse, ShowNeverRaisesTheCounterAboveZero) {
  auto t = MakeTestProgram({.mouse = true});
  ShowMouse(t.m);
  ShowMouse(t.m);
  EXPECT_EQ(t.m.mouse.show_counter, 0);
  HideMouse(t.m);
  HideMouse(t.m);
  ShowMouse(t.m);
  EXPECT_EQ(t.m.mouse.show_counter, -1);  // still hidden: one hide is left to undo
  platform::Present(t.m);
  EXPECT_FALSE(t.dev.last_frame().pointer_visible);
}

TEST(Mouse, RangesClampThePointer) {
  auto t = MakeTestProgram({.mouse = true});
  t.dev.set_step_gap_ms(0);
  SetMouseXRange(t.m, 560, 80);
  SetMouseYRange(t.m, 64, 16);
  for (auto [col, x] : {std::pair{1, 80}, {40, 312}, {80, 560}}) {
    t.dev.MoveMouse(col, 20);
    const platform::MouseReport r = Read(t.m);
    EXPECT_EQ(r.x, x) << col;
    EXPECT_EQ(r.y, 64);
  }
  // Limits given the wrong way round still make a range.
  SetMouseYRange(t.m, 8, 40);
  EXPECT_EQ(Read(t.m).y, 40);
}

TEST(Mouse, APressAndItsReleaseTogetherAreTwoReads) {
  auto t = MakeTestProgram({.mouse = true});
  t.dev.Click(11, 3);
  platform::MouseReport r = Read(t.m);
  EXPECT_TRUE(r.left);
  EXPECT_EQ(r.x, 80);
  EXPECT_EQ(r.y, 16);
  r = Read(t.m);
  EXPECT_FALSE(r.left);
}

// A click made while the program only watched the keyboard is over by the time it looks at
// the mouse again: the pointer has moved, but there is no press to see.
TEST(Mouse, AClickNobodyReadForAWhileIsNoPress) {
  auto t = MakeTestProgram({.mouse = true});
  t.dev.Click(11, 3);
  t.dev.Key('n');
  EXPECT_EQ(platform::ReadKey(t.m), 'n');
  platform::Delay(t.m, 1000);
  platform::MouseReport r = Read(t.m);
  EXPECT_FALSE(r.left);
  EXPECT_EQ(r.x, 80);
  EXPECT_EQ(r.y, 16);
}

TEST(Mouse, ButtonsAreReportedSeparately) {
  auto t = MakeTestProgram({.mouse = true});
  t.dev.set_step_gap_ms(0);
  t.dev.Press(5, 5, MouseButton::Left);
  t.dev.Press(5, 5, MouseButton::Right);
  EXPECT_TRUE(Read(t.m).left);
  const platform::MouseReport r = Read(t.m);
  EXPECT_TRUE(r.left);
  EXPECT_TRUE(r.right);
  EXPECT_FALSE(r.middle);
}

// A terminal's pointer can lie beyond the ranges: the driver holds it at their edge, as the
// classic one did, and says that it is beyond.  A cell counts as inside when the range
// touches it, wherever in the cell the range starts.
TEST(Mouse, APointerBeyondTheRangesIsHeldAtTheEdgeAndSaysSo) {
  struct Case {
    int col, row;
    std::uint16_t x, y;
    bool in_range;
  };
  const Case cases[] = {
      {53, 5, 420, 32, true},   {53, 12, 420, 88, true}, {52, 5, 420, 32, false},
      {54, 8, 420, 56, false},  {53, 4, 420, 32, false}, {53, 13, 420, 88, false},
      {81, 30, 420, 88, false}, {0, 0, 420, 32, false},
  };
  auto t = MakeTestProgram({.mouse = true});
  t.dev.set_step_gap_ms(0);
  SetMouseXRange(t.m, 420, 420);
  SetMouseYRange(t.m, 88, 32);
  for (const Case& c : cases) {
    t.dev.Press(c.col, c.row);
    const platform::MouseReport r = Read(t.m);
    EXPECT_EQ(r.x, c.x) << c.col << "," << c.row;
    EXPECT_EQ(r.y, c.y) << c.col << "," << c.row;
    EXPECT_EQ(r.in_range, c.in_range) << c.col << "," << c.row;
    t.dev.Release(c.col, c.row);
    EXPECT_EQ(Read(t.m).in_range, c.in_range) << c.col << "," << c.row;
  }
  // A range that reaches below the screen takes no cell there.
  SetMouseYRange(t.m, 400, 32);
  t.dev.Press(53, 26);
  EXPECT_FALSE(Read(t.m).in_range);
  t.dev.Release(53, 26);
  Read(t.m);
  // The pointer stays beyond until a report or the program puts it in the ranges again.
  EXPECT_FALSE(Read(t.m).in_range);
  SetMousePos(t.m, 420, 40);
  EXPECT_TRUE(Read(t.m).in_range);
  // Narrower ranges that move the pointer leave it held at their edge.
  SetMouseYRange(t.m, 32, 32);
  EXPECT_FALSE(Read(t.m).in_range);
  ResetMouse(t.m);
  EXPECT_TRUE(Read(t.m).in_range);
}

// A set position, or the centre after a reset, holds until the mouse moves to another cell
// or a button goes down or up: a press or release acts where it was reported, also at the
// cell of the report before.
TEST(Mouse, APositionSetOrResetHoldsUntilMotionOrAButton) {
  auto t = MakeTestProgram({.mouse = true});
  t.dev.set_step_gap_ms(0);
  t.dev.MoveMouse(2, 2);
  Read(t.m);
  SetMousePos(t.m, 400, 120);
  t.dev.MoveMouse(2, 2);  // nothing new: the same cell, the same buttons
  platform::MouseReport r = Read(t.m);
  EXPECT_EQ(r.x, 400);
  EXPECT_EQ(r.y, 120);
  t.dev.Press(2, 2);
  r = Read(t.m);
  EXPECT_TRUE(r.left);
  EXPECT_EQ(r.x, 8);
  EXPECT_EQ(r.y, 8);
  ResetMouse(t.m);
  t.dev.Release(2, 2);
  r = Read(t.m);
  EXPECT_FALSE(r.left);
  EXPECT_EQ(r.x, 8);
  EXPECT_EQ(r.y, 8);
  SetMousePos(t.m, 400, 120);
  t.dev.MoveMouse(3, 2);
  r = Read(t.m);
  EXPECT_EQ(r.x, 16);
  EXPECT_EQ(r.y, 8);
}

}  // namespace
}  // namespace katalox
