// The scripted program itself: a screen that stops before its script's end fails the test, so
// that checks inside Then blocks cannot be skipped without a word.
#include "support/test_program.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "frame/program.h"
#include "screen/wait_key.h"

namespace katalox {
namespace {

using testing::MakeTestProgram;

TEST(TestProgram, AScriptLeftUnreadFailsTheTestUnlessTheTestSaysSo) {
  EXPECT_NONFATAL_FAILURE(
      {
        auto t = MakeTestProgram();
        t.dev.Key("Esc");
        t.dev.Then([] {});
      },
      "the screen returned before its script ran out: 2 step(s) unread");
  auto t = MakeTestProgram();
  t.dev.Key("Esc");
  t.dev.Key("Enter");
  WaitKey(t.p.ui);
  EXPECT_EQ(t.p.ui.boxes.LastKey, 27);
  t.LeaveScriptUnrun();
}

}  // namespace
}  // namespace katalox
