#include "screen/input.h"

#include <gtest/gtest.h>

#include "frame/program.h"
#include "screen/key_codes.h"
#include "support/test_program.h"

namespace katalox {
namespace {

using testing::MakeTestProgram;

TEST(Input, KeysComeWholeWithOrWithoutAMouse) {
  for (bool mouse : {false, true}) {
    auto t = MakeTestProgram({.mouse = mouse});
    t.dev.Type("a");
    t.dev.Key("Down");
    const Input a = NextInput(t.p.ui);
    EXPECT_TRUE(a.IsKey());
    EXPECT_EQ(a.code, 'a') << "keys come as typed; each screen decides on upper case";
    const Input down = NextInput(t.p.ui);
    EXPECT_TRUE(down.IsExtended());
    EXPECT_EQ(down.code, kDown);
    EXPECT_TRUE(t.dev.ScriptDone());
  }
}

TEST(Input, AClickIsItsButtonWhereItWasPressedAndReleased) {
  auto t = MakeTestProgram({.mouse = true});
  t.dev.Press(5, 3);
  t.dev.Press(9, 4, testing::MouseButton::Right);  // the left button still down
  t.dev.Release(9, 4, testing::MouseButton::Right);
  t.dev.Release(12, 6);
  t.dev.RightClick(2, 2);
  const Input left = NextInput(t.p.ui);
  ASSERT_TRUE(left.IsClick());
  EXPECT_EQ(left.button, kLeftButton);
  EXPECT_EQ(left.press.x / 8 + 1, 5);
  EXPECT_EQ(left.press.y / 8 + 1, 3);
  EXPECT_EQ(left.Col(), 12);
  EXPECT_EQ(left.Row(), 6);
  EXPECT_EQ(left.seen, kLeftButton | kRightButton);
  const Input right = NextInput(t.p.ui);
  ASSERT_TRUE(right.IsClick());
  EXPECT_EQ(right.button, kRightButton);
  EXPECT_EQ(right.seen, kRightButton);
  EXPECT_TRUE(t.dev.ScriptDone());
}

TEST(Input, ButtonsThatDoNotCountLeaveTheKeyToBeRead) {
  auto t = MakeTestProgram({.mouse = true});
  t.dev.RightClick(4, 4);
  t.dev.Type("x");
  const Input in = NextInput(t.p.ui, {.buttons = kLeftButton});
  EXPECT_TRUE(in.IsKey());
  EXPECT_EQ(in.code, 'x');
  EXPECT_TRUE(t.dev.ScriptDone());
}

TEST(Input, AKeyFirstPollLeavesTheMouseUnread) {
  auto t = MakeTestProgram({.mouse = true});
  t.dev.set_step_gap_ms(0);
  t.dev.Type("k");
  t.dev.Click(3, 3);
  EXPECT_TRUE(KeyWaiting(t.p.ui));
  const Input key = PollInput(t.p.ui, {.key_first = true});
  EXPECT_TRUE(key.IsKey());
  const Input press = PollInput(t.p.ui);
  ASSERT_TRUE(press.IsClick()) << "the click waits for the next look";
  EXPECT_FALSE(FollowClick(t.p.ui, press).mouse.left);
  EXPECT_TRUE(t.dev.ScriptDone());
}

// With a mouse the screens poll it and the keyboard; between two inputs the program sleeps
// until the next one, and never wakes for nothing (on a terminal, 20 times a second it did).
TEST(Input, WaitingWithAMouseSleepsUntilTheNextInput) {
  const InputRules rules[] = {{}, {.key_first = true}, {.buttons = kLeftButton}};
  for (const InputRules& r : rules) {
    auto t = MakeTestProgram({.mouse = true});
    t.dev.Then([] {});  // a moment of nothing
    t.dev.Type("a");
    t.dev.MoveMouse(7, 7);
    t.dev.Click(3, 3);
    t.dev.Key("Down");
    EXPECT_EQ(NextInput(t.p.ui, r).code, 'a');
    EXPECT_TRUE(NextInput(t.p.ui, r).IsClick());
    EXPECT_EQ(NextInput(t.p.ui, r).code, kDown);
    EXPECT_FALSE(KeyWaiting(t.p.ui));
    EXPECT_TRUE(t.dev.ScriptDone());
    EXPECT_EQ(t.dev.timed_out_waits(), 0) << r.key_first << int(r.buttons);
  }
}

// A key typed while a button is held waits in the buffer: the click ends with the release,
// and the key is read after it.
TEST(Input, AKeyTypedDuringAClickIsReadAfterIt) {
  auto t = MakeTestProgram({.mouse = true});
  t.dev.Press(5, 5);
  t.dev.Type("k");
  t.dev.Release(6, 5);
  const Input click = NextInput(t.p.ui);
  ASSERT_TRUE(click.IsClick());
  EXPECT_EQ(click.Col(), 6);
  EXPECT_TRUE(KeyWaiting(t.p.ui));
  EXPECT_EQ(NextInput(t.p.ui).code, 'k');
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(t.dev.timed_out_waits(), 0);
}

}  // namespace
}  // namespace katalox
