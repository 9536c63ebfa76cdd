// The one scrolling list: steps at the page's edges and the list's ends, and the page drawn
// with its rows past the end.  A three-row window at columns 11 to 20 of rows 6 to 8 holds
// items drawn as their number, the cursor's with a star.

#include "screen/list_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/program.h"
#include "platform/text_layer.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox {
namespace {

using testing::MakeTestProgram;
using testing::ScreenDump;
using testing::TestProgram;
using testing::TextAt;

// The page height handed to the list; it must match the window set in SmallList, whose rows 6 to 8
// make three.
constexpr int kRows = 3;

// The same window is given twice: to the platform from 1 (columns 11 to 20, rows 6 to 8) and to
// the list from 0 (rows 5 to 7, columns 10 to 19). The drawing function writes at column 1 of
// whatever row the text cursor is on, so the list has to choose the row first. It keeps a
// reference to t, which must outlive the list.
ListView SmallList(TestProgram& t, int count) {
  platform::SetWindow(t.m, 11, 6, 20, 8);
  return {t.p.ui, {5, 10, 7, 19, 0x07}, kRows, count, [&t](int item, bool cursor) {
            platform::GoToXY(t.m, 1, platform::WhereY(t.m));
            platform::WriteText(t.m, std::to_string(item) + (cursor ? "*" : " "));
          }};
}

// Reads two columns per row, the digit and its star or space, so the items must stay below 10.
std::vector<std::string> Shown(const TestProgram& t) {
  std::vector<std::string> rows;
  for (int row = 6; row <= 8; ++row) rows.push_back(TextAt(t.p, 11, row, 2));
  return rows;
}

// Each step starts from the state the one before left, so the order of the table matters. Going
// down from 3 moves the page to 2, 3, 4 because 3 is on the last row; going up from 5 only moves
// the cursor, as 4 is already on the page.
TEST(ListView, StepsScrollAtThePageEdgesAndStopAtTheListEnds) {
  auto t = MakeTestProgram();
  const ListView list = SmallList(t, 5);
  DrawListPage(list, 1);
  ASSERT_EQ(Shown(t), (std::vector<std::string>{"1*", "2 ", "3 "})) << ScreenDump(t.p);
  const struct {
    bool down;
    ListStep step;
    int current;
    std::vector<std::string> shown;
  } steps[] = {
      {true, ListStep::kMoved, 2, {"1 ", "2*", "3 "}},
      {true, ListStep::kMoved, 3, {"1 ", "2 ", "3*"}},
      {true, ListStep::kScrolled, 4, {"2 ", "3 ", "4*"}},
      {true, ListStep::kScrolled, 5, {"3 ", "4 ", "5*"}},
      {true, ListStep::kNone, 5, {"3 ", "4 ", "5*"}},
      {false, ListStep::kMoved, 4, {"3 ", "4*", "5 "}},
      {false, ListStep::kMoved, 3, {"3*", "4 ", "5 "}},
      {false, ListStep::kScrolled, 2, {"2*", "3 ", "4 "}},
      {false, ListStep::kScrolled, 1, {"1*", "2 ", "3 "}},
      {false, ListStep::kNone, 1, {"1*", "2 ", "3 "}},
  };
  int current = 1;
  int n = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(++n);
    EXPECT_EQ(s.down ? ListStepDown(list, current) : ListStepUp(list, current), s.step);
    EXPECT_EQ(current, s.current);
    EXPECT_EQ(Shown(t), s.shown) << ScreenDump(t.p);
    // The text cursor must stand on the current item's row within the window. With 3 on top and 4
    // current that is 4 - 3 + 1 = 2; stoi stops at the star or space after the number.
    EXPECT_EQ(platform::WhereY(t.m), current - std::stoi(Shown(t)[0]) + 1);
  }
}

TEST(ListView, APagePastTheEndBlanksItsRowsAndAnEmptyListHasNoCursor) {
  auto t = MakeTestProgram();
  ListView list = SmallList(t, 2);
  // Only the third row lies past the two items, so only it shows the dashes.
  list.blank_row = [&t] { platform::WriteText(t.m, "--"); };
  DrawListPage(list, 1);
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"1*", "2 ", "--"})) << ScreenDump(t.p);
  // Drawing reaches the third row, yet the text cursor must end on the current item's row.
  EXPECT_EQ(platform::WhereY(t.m), 1);

  list.count = 0;
  list.blank_row = {};
  // Wipes the page drawn above, so that its items cannot be mistaken for output of the empty list.
  platform::ClearWindow(t.m);
  DrawListPage(list, 1);
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"  ", "  ", "  "}));
  int current = 1;
  EXPECT_EQ(ListStepDown(list, current), ListStep::kNone);
  EXPECT_EQ(ListStepUp(list, current), ListStep::kNone);
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"  ", "  ", "  "}));
}

}  // namespace
}  // namespace katalox
