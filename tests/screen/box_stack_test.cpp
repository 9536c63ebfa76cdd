/*
 * Checks boxes that save and restore the screen beneath them, along with key waiting, the beep,
 * help colours, the cursor and scrolling. Each case builds its own program on a simulated machine,
 * so nothing carries over between tests. Input is queued on the device first and consumed when
 * WaitKey runs, which leaves its result in LastKey. Box corners, GoToXY and the TextAt and AttrAt
 * helpers count from 1, while PutCell and the fields of the text state count from 0, so expected
 * values often differ by one.
 */
#include "screen/box_stack.h"

#include <gtest/gtest.h>

#include <cstring>

#include "frame/program.h"
#include "platform/text_layer.h"
#include "screen/beep.h"
#include "screen/cursor.h"
#include "screen/help_colors.h"
#include "screen/scroll.h"
#include "screen/wait_key.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox {
namespace {

using testing::AttrAt;
using testing::MakeTestProgram;
using testing::ScreenDump;
using testing::TextAt;

// A screen with a different character and attribute in every cell, so a wrong restore shows.
void Scribble(platform::Machine& m) {
  // Neighbouring cells differ in both character and attribute. The attribute wraps at 256: column
  // 79, row 24 would give 237 + 24 = 261, stored as 5.
  for (int row = 0; row < m.video.rows; ++row) {
    for (int col = 0; col < platform::kColumns; ++col) {
      platform::PutCell(m, col, row, static_cast<std::uint8_t>('A' + (col + row) % 26),
                        static_cast<std::uint8_t>(col * 3 + row));
    }
  }
}

TEST(BoxStack, OpenThenCloseRestoresEverything) {
  auto t = MakeTestProgram();
  Scribble(t.m);
  // Window, cursor and colour all get unusual values, so a close that merely reset them to
  // defaults would fail.
  platform::SetWindow(t.m, 2, 3, 70, 20);
  platform::GoToXY(t.m, 5, 6);
  platform::SetTextAttr(t.m, 0x2B);
  const platform::VideoMemory screen = t.m.video;
  const platform::TextState text = t.m.text;

  OpenBox(t.p.ui, 10, 5, 40, 12, "Box", 0x1E, 0x17);
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);
  // The frame takes column 10 and row 12, so the inside runs from column 11 to row 11, which are
  // 10 and 10 counted from 0.
  EXPECT_EQ(t.m.text.min_col, 10);  // the inside is the window, cursor at its top-left
  EXPECT_EQ(t.m.text.max_row, 10);
  EXPECT_EQ(platform::WhereX(t.m), 1);
  EXPECT_EQ(platform::WhereY(t.m), 1);
  platform::SetTextAttr(t.m, 0x70);
  platform::ClearWindow(t.m);
  platform::WriteText(t.m, "inside");
  platform::SetWindow(t.m, 12, 7, 20, 8);  // what a caller does inside is undone too

  CloseBox(t.p.ui);
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 0);
  EXPECT_EQ(t.p.ui.boxes.BoxStack, nullptr);
  EXPECT_EQ(0, std::memcmp(screen.bytes, t.m.video.bytes, sizeof screen.bytes)) << ScreenDump(t.p);
  EXPECT_EQ(t.m.text.min_col, text.min_col);
  EXPECT_EQ(t.m.text.min_row, text.min_row);
  EXPECT_EQ(t.m.text.max_col, text.max_col);
  EXPECT_EQ(t.m.text.max_row, text.max_row);
  EXPECT_EQ(t.m.text.cursor_x, text.cursor_x);
  EXPECT_EQ(t.m.text.cursor_y, text.cursor_y);
  EXPECT_EQ(t.m.text.attr, text.attr);
}

TEST(BoxStack, OnlyTheTopBoxHasADoubleFrameAndItsTitleColour) {
  auto t = MakeTestProgram();
  OpenBox(t.p.ui, 1, 1, 20, 6, "One", 0x1E, 0x17);
  OpenBox(t.p.ui, 10, 4, 40, 10, "Two", 0x4F, 0x47);
  EXPECT_EQ(TextAt(t.p, 1, 1, 20), "┌───────One────────┐") << ScreenDump(t.p);
  // The title is centred between the corners: 18 inner columns less 3 letters leave 15, 7 of them
  // on the left, so it starts at column 9.
  EXPECT_EQ(AttrAt(t.p, 9, 1), 0x17);  // title in the frame colour
  EXPECT_EQ(TextAt(t.p, 1, 2, 1), "│");
  EXPECT_EQ(TextAt(t.p, 10, 4, 3), "╔══");
  // Here 29 inner columns less 3 letters put 13 on the left, so the title starts at column 24.
  EXPECT_EQ(AttrAt(t.p, 24, 4), 0x4F);
  // Taken while the second box is on top, to compare after a third has been opened and closed over
  // it.
  const int x = platform::WhereX(t.m);
  const std::uint8_t attr = platform::TextAttr(t.m);

  OpenBox(t.p.ui, 30, 12, 50, 15, "Three", 0x0E, 0x07);
  EXPECT_EQ(TextAt(t.p, 10, 4, 3), "┌──");
  CloseBox(t.p.ui);
  EXPECT_EQ(TextAt(t.p, 10, 4, 3), "╔══");
  EXPECT_EQ(platform::WhereX(t.m), x);  // redrawing a frame leaves the window as it was
  EXPECT_EQ(platform::TextAttr(t.m), attr);
  EXPECT_EQ(t.m.text.min_col, 10);

  CloseBox(t.p.ui);
  EXPECT_EQ(TextAt(t.p, 1, 1, 20), "╔═══════One════════╗");
  EXPECT_EQ(AttrAt(t.p, 9, 1), 0x1E);
  EXPECT_EQ(TextAt(t.p, 1, 2, 1), "║");
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);
}

TEST(BoxStack, CloseWithNoBoxDoesNothing) {
  auto t = MakeTestProgram();
  Scribble(t.m);
  platform::SetWindow(t.m, 3, 3, 9, 9);
  const platform::VideoMemory screen = t.m.video;
  CloseBox(t.p.ui);
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 0);
  EXPECT_EQ(0, std::memcmp(screen.bytes, t.m.video.bytes, sizeof screen.bytes));
  EXPECT_EQ(t.m.text.min_col, 2);
}

TEST(BoxStack, LongTitlesAreCut) {
  auto t = MakeTestProgram();
  const std::string title =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-*/=!?#";
  ASSERT_EQ(title.size(), 70u);
  OpenBox(t.p.ui, 1, 1, 30, 5, title, 0x1E, 0x17);
  EXPECT_EQ(TextAt(t.p, 1, 1, 30), "╔" + title.substr(0, 28) + "╗");
  // Two separate cuts apply: the stored title keeps 63 characters, and drawing trims that to the
  // 28 columns between the corners without changing what is stored.
  EXPECT_EQ(t.p.ui.boxes.BoxStack->title.size(), 63u);
  OpenBox(t.p.ui, 1, 10, 80, 14, title, 0x1E, 0x17);
  // 78 inner columns less 63 leave 15, with 7 on the left, hence column 9.
  EXPECT_EQ(TextAt(t.p, 9, 10, 63), title.substr(0, 63));  // 63 of 70, from column 9 of 80
}

TEST(BoxStack, WaitKeyWithoutAMouse) {
  struct Case {
    const char* key;
    std::uint8_t last_key;
  };
  // Letters come back in upper case, and Enter and Ctrl+S as their control codes. Extended keys
  // give their scan code, which can equal a letter: Down is 80, the same as 'P', and Home is 71,
  // the same as 'G'.
  const Case cases[] = {{"a", 'A'},     {"Z", 'Z'},    {"Down", 80},  {"F1", 59},
                        {"Ctrl+S", 19}, {"Enter", 13}, {"Home", 'G'}, {"Alt+P", 25}};
  for (const Case& c : cases) {
    auto t = MakeTestProgram({.mouse = false});
    if (std::strlen(c.key) == 1) {
      t.dev.Type(c.key);
    } else {
      t.dev.Key(c.key);
    }
    WaitKey(t.p.ui);
    EXPECT_EQ(t.p.ui.boxes.LastKey, c.last_key) << c.key;
  }
}

TEST(BoxStack, WaitKeyTakesClicksOnRelease) {
  auto t = MakeTestProgram({.mouse = true});
  t.dev.Click(5, 5);
  t.dev.RightClick(6, 6);
  t.dev.Type("p");
  t.dev.Press(7, 7);  // held: nothing yet
  // Runs in the middle of the fourth WaitKey, where LastKey still holds the previous result
  // because the held button hasn't counted yet.
  t.dev.Then([&] { EXPECT_EQ(t.p.ui.boxes.LastKey, 'P'); });
  t.dev.Press(7, 7, testing::MouseButton::Middle);  // the middle button is ignored
  t.dev.Release(7, 7, testing::MouseButton::Middle);
  t.dev.Release(8, 7);
  // A left click reads as Enter (13) and a right click as Esc (27). The final 13 comes from the
  // left release, not from the middle button before it.
  for (int expect : {13, 27, int{'P'}, 13}) {
    WaitKey(t.p.ui);
    EXPECT_EQ(t.p.ui.boxes.LastKey, expect);
  }
  // The release was at column 8, which is 7 counted from 0, times 8 units per column: 56.
  EXPECT_EQ(t.p.ui.mouse.MouseX, 7 * 8);
  EXPECT_FALSE(t.p.ui.mouse.MouseLeft);
  EXPECT_TRUE(t.dev.ScriptDone());
}

TEST(BoxStack, WaitKeyPrefersAKeyThatCameWithTheClick) {
  auto t = MakeTestProgram({.mouse = true});
  t.dev.Click(5, 5);
  WaitKey(t.p.ui);  // reads the press and release, then checks for a key once
  EXPECT_EQ(t.p.ui.boxes.LastKey, 13);
  // With no gap between steps, Esc is already waiting when the click completes, so the result is
  // 27 and the click's 13 is dropped.
  t.dev.set_step_gap_ms(0);
  t.dev.Click(5, 5);
  t.dev.Key("Esc");
  WaitKey(t.p.ui);
  EXPECT_EQ(t.p.ui.boxes.LastKey, 27);
  EXPECT_TRUE(t.dev.ScriptDone());
}

TEST(BoxStack, BeepRingsAndWaits) {
  auto t = MakeTestProgram();
  const std::int64_t start = platform::NowMs(t.m);
  Beep(t.p.ui);
  EXPECT_EQ(t.dev.bells(), 1);
  // The exact match works because time is read from the test machine's own clock.
  EXPECT_EQ(platform::NowMs(t.m) - start, 100);
}

TEST(BoxStack, HelpColoursAndCursor) {
  auto t = MakeTestProgram();
  platform::SetTextAttr(t.m, 0x10);
  HelpHeadingColor(t.p.ui);
  EXPECT_EQ(platform::TextAttr(t.m), 0x1E);
  HelpTextColor(t.p.ui);
  EXPECT_EQ(platform::TextAttr(t.m), 0x1F);
  CursorOff(t.p.ui);
  EXPECT_FALSE(t.m.video.cursor_visible);
  CursorOn(t.p.ui);
  EXPECT_TRUE(t.m.video.cursor_visible);
}

TEST(BoxStack, ScrollHelpersMoveTheRectangle) {
  auto t = MakeTestProgram();
  // Column 3, row 4 counted from 0 is column 4, row 5 for TextAt, so scrolling up by one brings
  // the character to row 4.
  platform::PutCell(t.m, 3, 4, 'x', 0x07);
  ScrollUp(t.p.ui, 1, 2, 2, 6, 6, 0x1F);
  EXPECT_EQ(TextAt(t.p, 4, 4, 1), "x");
  // Row 7 here is the rectangle's bottom row, 6 counted from 0, which the scroll has emptied and
  // filled with the given attribute.
  EXPECT_EQ(AttrAt(t.p, 3, 7), 0x1F);
  // Moves down by two, from row 4 to row 6.
  ScrollDown(t.p.ui, 2, 2, 2, 6, 6, 0x1F);
  EXPECT_EQ(TextAt(t.p, 4, 6, 1), "x");
}

}  // namespace
}  // namespace katalox
