/*
 * Tests text written straight into video memory at a screen row and column, apart from the window,
 * cursor and colour that the text layer keeps. Each test makes its own program state, writes
 * through the screen writer and reads cells back from the screen. The set-up of the video segment
 * and the bright background switch are covered too.
 */
#include "devices/screen_writer.h"

#include <gtest/gtest.h>

#include "platform/text_layer.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox {
namespace {

using testing::AttrAt;
using testing::MakeTestProgram;
using testing::RowText;
using testing::TextAt;

TEST(ScreenWriter, WritesConsecutiveCellsIntoTheNextRow) {
  struct Case {
    int row, col;
    std::string text;
    int check_col, check_row;
    std::string expect;
  };
  // From column 60 a row has 21 cells left, 60 to 80, so the 21 a's end row 3 and the 9 b's open
  // row 4. The blank expected after them shows that writing stopped there.
  const Case cases[] = {
      {1, 1, "Hello", 1, 1, "Hello"},
      {3, 60, std::string(21, 'a') + std::string(9, 'b'), 60, 3, std::string(21, 'a')},
      {3, 60, std::string(21, 'a') + std::string(9, 'b'), 1, 4, std::string(9, 'b') + " "},
      {25, 78, "xyzw", 78, 25, "xyz"},  // the cell past the screen's end is dropped
  };
  for (const Case& c : cases) {
    auto t = MakeTestProgram();
    ScreenWriteAt(t.m, c.row, c.col, 0x4E, c.text);
    // The helpers take column before row, while ScreenWriteAt takes row before column.
    EXPECT_EQ(TextAt(t.p, c.check_col, c.check_row, static_cast<int>(c.expect.size())), c.expect)
        << c.row << "," << c.col;
    EXPECT_EQ(AttrAt(t.p, c.check_col, c.check_row), 0x4E);
  }
}

TEST(ScreenWriter, FirstCellIsTheFirstByteOfVideoMemory) {
  auto t = MakeTestProgram();
  ScreenWriteAt(t.m, 1, 1, 0x1F, "Q");
  EXPECT_EQ(t.m.video.bytes[0], 'Q');
  EXPECT_EQ(t.m.video.bytes[1], 0x1F);
}

TEST(ScreenWriter, LeavesCursorWindowAndAttributeAlone) {
  auto t = MakeTestProgram();
  const std::string before = RowText(t.p, 5);
  ScreenWriteAt(t.m, 5, 1, 0x70, "");  // an empty text writes nothing
  EXPECT_EQ(RowText(t.p, 5), before);
  EXPECT_EQ(AttrAt(t.p, 1, 5), 0x07);

  // The window starts at column 10, row 10, so the write to row 2 below lies outside it and must
  // still land at that screen position. The cursor stands at 3 after two letters, and the c
  // written last must follow them directly.
  platform::SetWindow(t.m, 10, 10, 40, 12);
  platform::SetTextAttr(t.m, 0x1E);
  platform::WriteText(t.m, "ab");
  ScreenWriteAt(t.m, 2, 5, 0x70, "status");
  EXPECT_EQ(platform::WhereX(t.m), 3);
  EXPECT_EQ(platform::WhereY(t.m), 1);
  EXPECT_EQ(platform::TextAttr(t.m), 0x1E);
  // The text layer stores window edges counted from zero, so columns 10 to 40 read back as 9 and
  // 39.
  EXPECT_EQ(t.m.text.min_col, 9);
  EXPECT_EQ(t.m.text.max_col, 39);
  platform::WriteText(t.m, "c");
  EXPECT_EQ(TextAt(t.p, 10, 10, 3), "abc");
  EXPECT_EQ(TextAt(t.p, 5, 2, 6), "status");
}

TEST(ScreenWriter, SegmentFollowsTheStartMode) {
  for (auto [mode, segment] : {std::pair{3, 0xB800}, {7, 0xB000}}) {
    auto t = MakeTestProgram();
    platform::SetTextMode(t.m, mode);
    ScreenWriterState s;
    // Set beforehand so that the false expected below must come from InitScreenWriter and not from
    // a default value.
    s.SnowWait = true;
    InitScreenWriter(t.m, s);
    EXPECT_EQ(s.StartMode, mode);
    EXPECT_EQ(s.VideoSegment, segment);
    EXPECT_FALSE(s.SnowWait);
  }
}

TEST(ScreenWriter, BrightBackgroundSwitchesBitSeven) {
  auto t = MakeTestProgram();
  SetBrightBackground(t.m, true);
  EXPECT_TRUE(t.m.video.bright_background);
  SetBrightBackground(t.m, false);
  EXPECT_FALSE(t.m.video.bright_background);
}

}  // namespace
}  // namespace katalox
