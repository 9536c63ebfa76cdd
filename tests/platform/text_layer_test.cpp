/*
 * Checks the text layer on a simulated program that each test builds afresh with MakeTestProgram.
 * The tests pass t.m to the functions under test, read the screen back through t.p, and use t.dev
 * to feed keys and to look at bells, presents and frames. Window corners, the cursor, TextAt and
 * AttrAt count from 1, while PutCell, CellChar, the BIOS scrolls, the window fields and the frame
 * count from 0. Many expected values depend on that difference of one.
 */
#include "platform/text_layer.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox::platform {
namespace {

using testing::AttrAt;
using testing::MakeTestProgram;
using testing::RowText;
using testing::ScreenDump;
using testing::TextAt;

TEST(Cp437, EveryGlyphMapsBackToItsCode) {
  // The round trip starts at 1 because code 0 reads as a space, and a space maps back to 0x20. For
  // the other 255 codes it can only succeed if no two of them share a Unicode character.
  for (int code = 1; code < 256; ++code) {
    const auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    // ASSERT rather than EXPECT, because the next line dereferences the optional and must not run
    // when it is empty.
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(Cp437ToUnicode(0x7F), U'⌂');
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB\xB0\xDB\x01"), "╔═╗░█☺");
  EXPECT_FALSE(UnicodeToCp437(U'€').has_value());
}

TEST(TextLayer, WritingWrapsAtTheWindowEdgeAndScrollsOnlyTheWindow) {
  auto t = MakeTestProgram();
  WriteText(t.m, "outside");     // row 1, left of the window
  SetWindow(t.m, 11, 3, 15, 4);  // 5 x 2
  SetTextAttr(t.m, 0x1E);
  WriteText(t.m, "abcdefghij");  // fills both rows; the last cell wraps and scrolls
  // "abcde" fills the top row and "fghij" the bottom one. The write after j moves past the last
  // cell, so the window scrolls by one row and "fghij" ends up on top.
  EXPECT_EQ(TextAt(t.p, 11, 3, 5), "fghij") << ScreenDump(t.p);
  EXPECT_EQ(TextAt(t.p, 11, 4, 5), "     ");
  EXPECT_EQ(AttrAt(t.p, 11, 4), 0x1E);  // the new row is blank in the current attribute
  // The cell just left of the window: neither the text nor the scroll may reach it.
  EXPECT_EQ(TextAt(t.p, 10, 3, 1), " ");
  EXPECT_EQ(RowText(t.p, 1).substr(0, 7), "outside");
  // The cursor is reported relative to the window, so (1, 2) is screen column 11, row 4.
  EXPECT_EQ(WhereX(t.m), 1);
  EXPECT_EQ(WhereY(t.m), 2);
}

TEST(TextLayer, ControlCharacters) {
  auto t = MakeTestProgram();
  SetWindow(t.m, 1, 1, 80, 2);
  // After "abc" two backspaces lead from column 4 to 2 without erasing, X replaces b, the carriage
  // return leads to column 1 and Y replaces a. That gives "YXc" with the cursor in column 2, where
  // Z lands one row further down.
  WriteText(t.m, "abc\b\bX\rY\n\x07Z");
  EXPECT_EQ(TextAt(t.p, 1, 1, 3), "YXc");
  EXPECT_EQ(TextAt(t.p, 1, 2, 2), " Z");  // line feed keeps the column
  EXPECT_EQ(t.dev.bells(), 1);
  GoToXY(t.m, 1, 1);
  WriteText(t.m, "\b");  // backspace stops at the left edge
  EXPECT_EQ(WhereX(t.m), 1);
  GoToXY(t.m, 1, 2);
  // "last" overwrites the bottom row, then its line end scrolls it to row 1 and leaves the cursor
  // in the emptied row 2.
  WriteLine(t.m, "last");  // a line end at the bottom scrolls
  EXPECT_EQ(TextAt(t.p, 1, 1, 4), "last");
  EXPECT_EQ(WhereY(t.m), 2);
  // Other control codes are glyphs.
  WriteText(t.m, "\x01\x1B");
  EXPECT_EQ(TextAt(t.p, 1, 2, 2), "☺←");
}

// Names read from a medium hold any byte: they must neither steer the cursor nor leave the row.
TEST(TextLayer, GlyphTextKeepsToItsRowWhateverItHolds) {
  auto t = MakeTestProgram();
  SetWindow(t.m, 11, 3, 16, 4);  // 6 x 2
  GoToXY(t.m, 2, 1);
  SetTextAttr(t.m, 0x1E);
  // The explicit length 11 is needed because the text holds a zero byte, at which the string would
  // otherwise end. Writing starts in column 2 of 6, so only the first five bytes fit and the other
  // six are dropped.
  WriteGlyphs(t.m, std::string("a\n\r\b\x07\0bcdef", 11));
  EXPECT_EQ(TextAt(t.p, 11, 3, 6), " a◙♪◘•") << ScreenDump(t.p);
  EXPECT_EQ(CellChar(t.m, 12, 2), 0x0A);  // 0-based: the byte itself is in the cell
  EXPECT_EQ(AttrAt(t.p, 16, 3), 0x1E);
  EXPECT_EQ(TextAt(t.p, 11, 4, 6), "      ");  // nothing wrapped or scrolled
  EXPECT_EQ(WhereY(t.m), 1);
  EXPECT_EQ(WhereX(t.m), 6);  // on the row's last cell
  EXPECT_EQ(t.dev.bells(), 0);
  GoToXY(t.m, 1, 2);
  WriteGlyphs(t.m, "xy");
  EXPECT_EQ(TextAt(t.p, 11, 4, 3), "xy ");
  // Text that ends before the edge leaves the cursor just behind it, here column 1 plus two
  // characters.
  EXPECT_EQ(WhereX(t.m), 3);
}

TEST(TextLayer, GoToOutsideTheWindowIsIgnored) {
  auto t = MakeTestProgram();
  SetWindow(t.m, 21, 6, 40, 10);
  GoToXY(t.m, 3, 4);
  // The window is 20 x 5, so these lie just outside on each side: column 0, row 0, column 21, row
  // 6 and a negative column. The cursor must keep both old coordinates, not just the bad one.
  for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {21, 1}, {1, 6}, {-1, 2}}) {
    GoToXY(t.m, x, y);
    EXPECT_EQ(WhereX(t.m), 3) << x << "," << y;
    EXPECT_EQ(WhereY(t.m), 4) << x << "," << y;
  }
  // The far corner itself still counts as inside.
  GoToXY(t.m, 20, 5);
  EXPECT_EQ(WhereX(t.m), 20);
}

TEST(TextLayer, InvalidWindowIsIgnored) {
  auto t = MakeTestProgram();
  SetWindow(t.m, 5, 5, 10, 10);
  // In turn: a column below 1, left beyond right, a column beyond 80, a row beyond 25, and top
  // below bottom. Each would change min_col if it were accepted.
  for (auto [x1, y1, x2, y2] :
       {std::tuple{0, 1, 5, 5}, {6, 1, 5, 5}, {1, 1, 81, 5}, {1, 1, 5, 26}, {1, 7, 5, 6}}) {
    SetWindow(t.m, x1, y1, x2, y2);
    EXPECT_EQ(t.m.text.min_col, 4);
    EXPECT_EQ(t.m.text.max_row, 9);
  }
}

TEST(TextLayer, ClearWindowAndClearToEndOfLineUseTheCurrentAttribute) {
  auto t = MakeTestProgram();
  SetWindow(t.m, 1, 1, 80, 25);
  WriteText(t.m, std::string(80, 'x'));
  SetWindow(t.m, 5, 1, 10, 3);
  SetTextAttr(t.m, 0x4F);
  GoToXY(t.m, 3, 1);
  ClearToEndOfLine(t.m);
  // Window column 3 is screen column 7, so columns 7 to 10 are cleared. Columns 5 and 6 lie before
  // the cursor, 11 and 12 outside the window.
  EXPECT_EQ(TextAt(t.p, 1, 1, 12), "xxxxxx    xx");
  EXPECT_EQ(AttrAt(t.p, 7, 1), 0x4F);
  EXPECT_EQ(AttrAt(t.p, 6, 1), 0x07);
  EXPECT_EQ(WhereX(t.m), 3);
  ClearWindow(t.m);
  EXPECT_EQ(TextAt(t.p, 1, 1, 12), "xxxx      xx");
  EXPECT_EQ(AttrAt(t.p, 10, 3), 0x4F);
  EXPECT_EQ(AttrAt(t.p, 11, 3), 0x07);
  EXPECT_EQ(WhereX(t.m), 1);
}

TEST(TextLayer, TextColourAndBackground) {
  struct Case {
    std::uint8_t before;
    int color;
    std::uint8_t after;
  };
  // The low four bits of the colour replace the foreground and the background stays. Either 16 or
  // 0x80 in the colour sets the top bit: 0x17 with 30 gives 0x80 + 0x10 + 0x0E = 0x9E. A colour
  // without them clears it, as 0x9E with 7 gives 0x17.
  for (const Case& c : {Case{0x17, 14, 0x1E}, Case{0x17, 16 + 14, 0x9E}, Case{0x9E, 7, 0x17},
                        Case{0x00, 31, 0x8F}, Case{0x70, 0x80 + 4, 0xF4}}) {
    auto t = MakeTestProgram();
    SetTextAttr(t.m, c.before);
    SetTextColor(t.m, c.color);
    EXPECT_EQ(TextAttr(t.m), c.after) << c.color;
  }
  auto t = MakeTestProgram();
  SetTextAttr(t.m, 0x8E);
  // 9 is cut to 1, so 0x8E becomes 0x9E: the top bit and the foreground survive.
  SetTextBackground(t.m, 9);  // only three bits of background
  EXPECT_EQ(TextAttr(t.m), 0x9E);
}

TEST(TextLayer, TextModesFollowTheAdapter) {
  struct Case {
    int terminal_rows;
    std::uint8_t adapter;
    int tall_rows;
  };
  // A terminal between two sizes gets the smaller one, so 49 rows give 43. With 25 rows the tall
  // mode is no taller, yet it must still be reported as the tall mode.
  for (const Case& c : {Case{25, 2, 25}, Case{43, 4, 43}, Case{49, 4, 43}, Case{50, 6, 50}}) {
    auto t = MakeTestProgram({.rows = c.terminal_rows});
    EXPECT_EQ(IdentifyAdapter(t.m), c.adapter);
    // A small window and a visible character are set up first, to show that a mode change restores
    // the full-screen window and clears the screen.
    SetWindow(t.m, 2, 2, 5, 5);
    WriteText(t.m, "x");
    SetTextMode(t.m, kModeTall);
    EXPECT_EQ(t.m.video.rows, c.tall_rows);
    EXPECT_EQ(CurrentTextMode(t.m), kModeTall);
    EXPECT_EQ(t.m.text.max_row, c.tall_rows - 1);
    EXPECT_EQ(t.m.text.max_col, 79);
    EXPECT_EQ(TextAt(t.p, 2, 2, 1), " ");
    SetTextMode(t.m, kMode80x25);
    EXPECT_EQ(t.m.video.rows, 25);
    EXPECT_EQ(CurrentTextMode(t.m), kMode80x25);
    EXPECT_EQ(BiosVideoMode(t.m), 3);
  }
}

TEST(TextLayer, KeysComeInPcOrder) {
  auto t = MakeTestProgram();
  EXPECT_FALSE(KeyPressed(t.m));  // nothing yet: a single empty poll is fine
  t.dev.Type("a");
  t.dev.Key("F1");
  EXPECT_EQ(ReadKey(t.m), 'a');
  // An extended key arrives as two reads, a zero and then its scan code. KeyPressed must stay true
  // between them, or a caller that polls would lose the second half.
  EXPECT_EQ(ReadKey(t.m), 0);
  EXPECT_TRUE(KeyPressed(t.m));  // the scan code of F1 is still waiting
  EXPECT_EQ(ReadKey(t.m), 59);
}

TEST(TextLayer, ReadLineEditsWithBackspaceAndEscape) {
  struct Case {
    const char* name;
    std::vector<std::string_view> keys;
    int max;
    std::string line;
  };
  const Case cases[] = {
      {"plain", {"a", "b", "c", "Enter"}, 10, "abc"},
      {"backspace", {"a", "b", "Backspace", "c", "Enter"}, 10, "ac"},
      {"backspace on empty", {"Backspace", "x", "Enter"}, 10, "x"},
      {"escape clears", {"a", "b", "Esc", "z", "Enter"}, 10, "z"},
      {"extended keys ignored", {"a", "Left", "F1", "b", "Enter"}, 10, "ab"},
      {"max length", {"a", "b", "c", "d", "Enter"}, 3, "abc"},
  };
  for (const Case& c : cases) {
    auto t = MakeTestProgram();
    // Starting away from column 1 shows that editing stays at the place of input and that Enter
    // returns to the left edge.
    GoToXY(t.m, 5, 3);
    for (std::string_view k : c.keys) {
      // A single character is typed as text; longer strings are names of keys.
      if (k.size() == 1) {
        t.dev.Type(k);
      } else {
        t.dev.Key(k);
      }
    }
    EXPECT_EQ(ReadLine(t.m, c.max), c.line) << c.name;
    // The echo shows the final line, and the cursor moved to the next row.
    EXPECT_EQ(TextAt(t.p, 5, 3, 6), c.line + std::string(6 - c.line.size(), ' ')) << c.name;
    EXPECT_EQ(WhereX(t.m), 1);
    EXPECT_EQ(WhereY(t.m), 4);
  }
}

TEST(TextLayer, BiosScrollMovesTheRectangleAndFillsWithTheAttribute) {
  auto t = MakeTestProgram();
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 6; ++col) PutCell(t.m, col, row, 'a' + row, 0x07);
  }
  // The rectangle holds b, c and d rows. Scrolling by two lifts d to the top and blanks the other
  // two, while columns 1 and 6 keep their letters.
  BiosScrollUp(t.m, 2, 1, 1, 3, 4, 0x30);  // rows 2-4, columns 2-5 (1-based)
  EXPECT_EQ(TextAt(t.p, 1, 1, 6), "aaaaaa");
  EXPECT_EQ(TextAt(t.p, 1, 2, 6), "bddddb");
  EXPECT_EQ(TextAt(t.p, 1, 3, 6), "c    c");
  EXPECT_EQ(TextAt(t.p, 1, 4, 6), "d    d");
  EXPECT_EQ(AttrAt(t.p, 2, 4), 0x30);
  EXPECT_EQ(TextAt(t.p, 1, 5, 6), "eeeeee");
  // Only column 1 moves: a, b, c, d, e becomes blank, a, b, c, d.
  BiosScrollDown(t.m, 1, 0, 0, 4, 0, 0x07);
  EXPECT_EQ(TextAt(t.p, 1, 1, 1) + TextAt(t.p, 1, 2, 1) + TextAt(t.p, 1, 5, 1), " ad");
  BiosScrollUp(t.m, 0, 0, 0, 1, 79, 0x1F);  // no lines: the rectangle is cleared
  EXPECT_EQ(RowText(t.p, 1), std::string(80, ' '));
  EXPECT_EQ(AttrAt(t.p, 80, 2), 0x1F);
  // Corners beyond the screen are cut, and the rest of video memory is safe.
  BiosScrollUp(t.m, 1, 20, 70, 200, 200, 0x07);
}

TEST(TextLayer, DelayAdvancesTheClockAndPresentsFirst) {
  auto t = MakeTestProgram();
  const std::int64_t start = NowMs(t.m);
  // Compared as a difference, so presents made earlier do not count.
  const int presents = t.dev.presents();
  Delay(t.m, 250);
  EXPECT_EQ(NowMs(t.m), start + 250);
  EXPECT_EQ(t.dev.presents(), presents + 1);
}

TEST(TextLayer, PresentPlacesTheCursorAndThePointer) {
  auto t = MakeTestProgram({.mouse = true});
  SetWindow(t.m, 11, 6, 30, 10);
  GoToXY(t.m, 3, 2);
  SetCursorShape(t.m, false);
  Present(t.m);
  const Frame& f = t.dev.last_frame();
  // Window origin 10 plus cursor offset 2 gives column 12, and 5 plus 1 gives row 6.
  EXPECT_EQ(f.cursor_col, 12);
  EXPECT_EQ(f.cursor_row, 6);
  EXPECT_FALSE(f.cursor_visible);
  EXPECT_FALSE(f.pointer_visible);  // the driver starts hidden
  t.m.mouse.show_counter = 0;
  t.m.mouse.x = 41;
  t.m.mouse.y = 17;
  Present(t.m);
  EXPECT_TRUE(t.dev.last_frame().pointer_visible);
  // Pointer positions are divided by 8 to get cells: 41 / 8 is 5 and 17 / 8 is 2.
  EXPECT_EQ(t.dev.last_frame().pointer_col, 5);
  EXPECT_EQ(t.dev.last_frame().pointer_row, 2);
}

TEST(TextLayer, PresentThrottledWaitsTwentyMilliseconds) {
  auto t = MakeTestProgram();
  // This present starts the interval, so the throttled one right after it is skipped. At exactly
  // 20 ms the next is let through.
  Present(t.m);
  const int presents = t.dev.presents();
  PresentThrottled(t.m);
  EXPECT_EQ(t.dev.presents(), presents);
  t.dev.Sleep(20);
  PresentThrottled(t.m);
  EXPECT_EQ(t.dev.presents(), presents + 1);
}

TEST(TextLayer, CellsOutsideTheScreenAreDropped) {
  auto t = MakeTestProgram();
  PutCell(t.m, 80, 0, 'x', 0x07);
  PutCell(t.m, 0, 25, 'x', 0x07);
  PutCell(t.m, -1, 3, 'x', 0x07);
  EXPECT_EQ(CellChar(t.m, 80, 0), 0);
  EXPECT_EQ(CellChar(t.m, 0, 25), 0);
  EXPECT_EQ(RowText(t.p, 1), std::string(80, ' '));
  // With cells stored row after row, column 80 of the first row would be the first cell of the
  // second, so that row is checked too.
  EXPECT_EQ(RowText(t.p, 2), std::string(80, ' '));
}

}  // namespace
}  // namespace katalox::platform
