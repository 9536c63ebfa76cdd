// The printer set-up: seven items, each taken only on Enter, one save at the end.

#include "printing/printer_setup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "printing/print_session.h"
#include "support/files.h"

namespace katalox::testing {
namespace {

// Seven answers: a typed text and the confirmation key for each item.
using Answers = std::vector<std::pair<std::string, std::string>>;

// SetupRun scripts every answer first and then runs PrinterSetup to its end inside the
// constructor, so a test only inspects the settings, the counters and the disk afterwards. Each
// item consumes an optional text, Enter to end the line, and one confirmation key. The file hook
// captures this, so the object must stay where it was built. The last test scripts its keys
// itself, because it looks at the screen between them.
struct SetupRun {
  explicit SetupRun(const Answers& answers) {
    // Counting the step that creates dks.cfg counts the saves; returning 0 lets the step go ahead.
    s.t.m.file_fault = [this](std::string_view step) {
      if (step == "create dks.cfg") ++saves;
      return 0;
    };
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (i == answers.size() - 1) {
        // This runs just before the last item's keys, so it catches a save made by any earlier
        // item.
        s.t.dev.Then([this] { saves_before_last = saves; });
      }
      if (!answers[i].first.empty()) s.t.dev.Type(answers[i].first);
      s.t.dev.Key("Enter");
      s.Script(answers[i].second);
    }
    PrinterSetup(s.t.p.ui, s.t.p.settings);
    EXPECT_TRUE(s.t.dev.ScriptDone());
  }
  PrintSession s;
  int saves = 0;
  // The -1 can't pass for a count: a test that expects 0 also proves that the snapshot was taken.
  int saves_before_last = -1;
};

// One pair for each item, in the order asked; a test overwrites the index it needs: 0 is the
// condensed code, 3 subscript off, 6 the label gap.
Answers Skipped() {
  return Answers(7, {"", "Esc"});
}

TEST(PrinterSetup, EscapeEverywhereChangesAndWritesNothing) {
  Answers answers(7, {"99,99", "Esc"});
  SetupRun run(answers);
  // PrintSession sets only the codes itself, so the expected label gap comes from default
  // settings.
  const Settings before;
  EXPECT_EQ(run.s.t.p.settings.CondensedCode.str(), "27,66,3");
  EXPECT_EQ(run.s.t.p.settings.Spacing18Code.str(), "27,48");
  EXPECT_EQ(run.s.t.p.settings.LabelGap, before.LabelGap);
  EXPECT_EQ(run.saves, 0);
  EXPECT_FALSE(std::filesystem::exists(run.s.t.dir / "dks.cfg"));
  EXPECT_EQ(run.s.t.p.ui.boxes.BoxDepth, 1);
}

TEST(PrinterSetup, ATakenTextIsStoredAsTypedAndSavedOnceAtTheEnd) {
  Answers answers = Skipped();
  answers[0] = {"27,15", "Enter"};
  answers[3] = {"#1,2,abcdefghijklmnop", "Enter"};  // kept to 15 characters, not checked
  SetupRun run(answers);
  const Settings& s = run.s.t.p.settings;
  EXPECT_EQ(s.CondensedCode.str(), "27,15");
  // The typed text has 21 characters; the first 15 are "#1,2," and the ten letters a to j.
  EXPECT_EQ(s.SubscriptOffCode.str(), "#1,2,abcdefghij");
  EXPECT_EQ(run.saves_before_last, 0) << "nothing is saved before the last item";
  EXPECT_EQ(run.saves, 1);
  const std::string file = ReadFileBytes(run.s.t.dir / "dks.cfg");
  // The line ends on both sides make sure the code fills a whole line and is not part of a longer
  // one.
  EXPECT_NE(file.find("\r\n27,15\r\n"), std::string::npos) << file;
}

TEST(PrinterSetup, AnEmptyLineConfirmedKeepsTheOldValue) {
  Answers answers(7, {"", "Enter"});
  SetupRun run(answers);
  EXPECT_EQ(run.s.t.p.settings.NormalCode.str(), "27,64");
  EXPECT_EQ(run.s.t.p.settings.LabelGap, 5);
  EXPECT_EQ(run.saves, 0);
}

TEST(PrinterSetup, TheLabelGapTakesNumbersModulo256) {
  struct Case {
    std::string typed;
    int gap;
    int saves;
  };
  // 300 wraps to 300 - 256 = 44. "A" and "3x" are not numbers, so the gap stays 5 and nothing is
  // saved, while "0" is a valid number and is stored.
  const Case cases[] = {{"3", 3, 1}, {"300", 44, 1}, {"A", 5, 0}, {"0", 0, 1}, {"3x", 5, 0}};
  for (const Case& c : cases) {
    Answers answers = Skipped();
    answers[6] = {c.typed, "Enter"};
    SetupRun run(answers);
    EXPECT_EQ(run.s.t.p.settings.LabelGap, c.gap) << c.typed;
    EXPECT_EQ(run.saves, c.saves) << c.typed;
  }
}

TEST(PrinterSetup, EachItemShowsItsPromptAndCurrentValue) {
  PrintSession s({.rows = 25});
  s.t.dev.Type("1,2");
  // The checks in Then run while PrinterSetup below works through the script, each between the
  // keys around it.
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 5, 14, 3), "╔══");
    EXPECT_EQ(TextAt(s.t.p, 6, 15, 49), "ENTER ESCAPE CODE SEQUENCE FOR CONDENSED PRINT : ");
    EXPECT_EQ(TextAt(s.t.p, 6, 16, 25), "CURRENTLY.  27,66,3 : 1,2");
    EXPECT_TRUE(s.t.m.video.cursor_visible);
  });
  s.t.dev.Key("Enter");
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 6, 17, 47), "PRESS ENTER TO ACCEPT OR ANY OTHER TO ABORT!!!.");
  });
  s.t.dev.Key("Right");  // an extended key is no Enter, and its code stays out of item 2
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 6, 15, 46), "ENTER ESCAPE CODE SEQUENCE FOR NORMAL PRINT : ");
    EXPECT_EQ(TextAt(s.t.p, 6, 16, 21), "CURRENTLY.  27,64 :  ");
  });
  // Item 1 has been refused by now; these five rounds skip items 2 to 6, so the next check sees
  // item 7, the label gap.
  for (int i = 0; i < 5; ++i) s.Keys({"Enter", "Esc"});
  s.t.dev.Then([&] { EXPECT_EQ(TextAt(s.t.p, 6, 16, 17), "CURRENTLY.  5 :  "); });
  s.Keys({"Enter", "Esc"});
  PrinterSetup(s.t.p.ui, s.t.p.settings);
  EXPECT_EQ(s.t.p.settings.CondensedCode.str(), "27,66,3");
  EXPECT_EQ(s.t.p.settings.NormalCode.str(), "27,64");
  EXPECT_FALSE(s.t.m.video.cursor_visible);
}

}  // namespace
}  // namespace katalox::testing
