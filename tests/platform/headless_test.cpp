/*
 * Checks the scripted device that stands in for keyboard, mouse and clock when a program runs
 * without a terminal. A test queues keys, text and actions, and the program side then takes them
 * through ReadKey, KeyPressed and ReadMouse. Time is simulated and moves on as the program waits.
 * Once the script is used up, waiting or endless polling throws ScriptExhausted, so a program
 * stuck in a loop fails its test instead of hanging it.
 */
#include <gtest/gtest.h>

#include "platform/headless_device.h"
#include "platform/mouse_driver.h"
#include "platform/text_layer.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox::platform {
namespace {

using testing::MakeTestProgram;
using testing::ScreenDump;

// Reads exactly n codes: with fewer queued, ReadKey throws, and any beyond n go unnoticed.
std::vector<std::uint8_t> ReadAll(Machine& m, std::size_t n) {
  std::vector<std::uint8_t> keys;
  while (keys.size() < n) keys.push_back(ReadKey(m));
  return keys;
}

TEST(Headless, NamedKeysGiveTheirPcCodes) {
  struct Case {
    std::string_view name;
    std::vector<std::uint8_t> codes;
  };
  // Keys without a character give 0 and then a scan code: F1 to F10 run from 59 to 68, and with
  // Shift from 84 to 93. Ctrl with a letter gives its place in the alphabet, so S is 19.
  const Case cases[] = {
      {"Enter", {13}},        {"Esc", {27}},       {"Tab", {9}},        {"Backspace", {8}},
      {"Space", {32}},        {"F1", {0, 59}},     {"F10", {0, 68}},    {"Shift+F1", {0, 84}},
      {"Shift+F10", {0, 93}}, {"Home", {0, 71}},   {"Up", {0, 72}},     {"PgUp", {0, 73}},
      {"Left", {0, 75}},      {"Right", {0, 77}},  {"End", {0, 79}},    {"Down", {0, 80}},
      {"PgDn", {0, 81}},      {"Ins", {0, 82}},    {"Del", {0, 83}},    {"Ctrl+A", {1}},
      {"Ctrl+S", {19}},       {"Ctrl+Z", {26}},    {"Alt+X", {0, 45}},  {"Alt+Q", {0, 16}},
      {"Alt+M", {0, 50}},     {"Alt+1", {0, 120}}, {"Alt+0", {0, 129}},
  };
  for (const Case& c : cases) {
    // A new program for each key keeps codes left over from one case out of the next.
    auto t = MakeTestProgram();
    t.dev.Key(c.name);
    EXPECT_EQ(ReadAll(t.m, c.codes.size()), c.codes) << c.name;
  }
  // Key names are matched with their case, so enter is refused where Enter is known.
  for (std::string_view bad : {"F11", "Ctrl+1", "Shift+Up", "enter", ""}) {
    EXPECT_THROW(KeyCodes(bad), std::invalid_argument) << bad;
  }
}

TEST(Headless, TypedTextBecomesCp437Keys) {
  auto t = MakeTestProgram();
  // UTF-8 é, a raw CP437 é, a character CP437 lacks and one it keeps among its control codes:
  // those two are keys without a PC code, as the terminal gives them.
  t.dev.Type("aZ é\x82€☺!");
  t.dev.Key(200);
  // Eleven codes: the euro sign and the smiley each give two zeros, and the number 200 passes
  // through unchanged.
  EXPECT_EQ(ReadAll(t.m, 11),
            (std::vector<std::uint8_t>{'a', 'Z', ' ', 0x82, 0x82, 0, 0, 0, 0, '!', 200}));
}

TEST(Headless, ReadingPastTheScriptFailsWithTheScreen) {
  auto t = MakeTestProgram();
  WriteText(t.m, "Where am I?");
  t.dev.Key("Enter");
  EXPECT_EQ(ReadKey(t.m), 13);
  try {
    ReadKey(t.m);
    FAIL() << "no exception";
  } catch (const ScriptExhausted& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("script has run out"), std::string::npos) << what;
    EXPECT_NE(what.find(" 1 |Where am I?"), std::string::npos) << what;
  }
}

TEST(Headless, PollingPastTheScriptFailsButASinglePollDoesNot) {
  auto t = MakeTestProgram({.mouse = true});
  EXPECT_FALSE(KeyPressed(t.m));
  ReadMouse(t.m);
  // Nothing but the exception ends this loop, so mixing the two kinds of poll must not put it off.
  EXPECT_THROW(
      {
        for (;;) {
          ReadMouse(t.m);
          KeyPressed(t.m);
        }
      },
      ScriptExhausted);
}

TEST(Headless, AMouseLoopEndsWhenTheScriptDoesWithOrWithoutADriver) {
  for (bool mouse : {true, false}) {
    auto t = MakeTestProgram({.mouse = mouse});
    platform::MouseReport r;
    // Waiting for a click that never comes must fail, not spin.
    const auto wait_for_click = [&] {
      // The bound turns a missing exception into a failed check instead of a hang.
      for (int i = 0; i < 100000 && !r.left && !r.right; ++i) r = ReadMouse(t.m);
    };
    EXPECT_THROW(wait_for_click(), ScriptExhausted) << mouse;
  }
}

TEST(Headless, AChangingScreenStillCannotPollForever) {
  auto t = MakeTestProgram();
  EXPECT_THROW(
      {
        for (int i = 0;; ++i) {
          // Writes a different character each round, so a device that gave up only on an unchanged
          // screen would never stop this loop.
          PutCell(t.m, 0, 0, static_cast<std::uint8_t>(i), 0x07);
          KeyPressed(t.m);
        }
      },
      ScriptExhausted);
}

TEST(Headless, StepsArriveOneMomentApartAndActionsRunInOrder) {
  auto t = MakeTestProgram();
  std::vector<std::string> seen;
  t.dev.Type("a");
  t.dev.Then([&] { seen.push_back("after a"); });
  t.dev.Type("b");
  EXPECT_TRUE(KeyPressed(t.m));
  EXPECT_EQ(ReadKey(t.m), 'a');
  EXPECT_FALSE(KeyPressed(t.m));  // the next step comes a moment later
  EXPECT_TRUE(seen.empty());
  // Waiting for b moves the clock past the remaining steps, so the action queued before it has run
  // by the time the key arrives.
  EXPECT_EQ(ReadKey(t.m), 'b');
  EXPECT_EQ(seen, std::vector<std::string>{"after a"});
  EXPECT_TRUE(t.dev.ScriptDone());
  // Three steps, one gap apart, put the last at least two gaps after the start.
  EXPECT_GE(NowMs(t.m), 2 * HeadlessDevice::kStepGapMs);
}

TEST(Headless, ClockMovesOnlyWhenTheProgramWaits) {
  auto t = MakeTestProgram();
  const std::int64_t start = NowMs(t.m);
  WriteText(t.m, std::string(500, 'x'));
  EXPECT_EQ(NowMs(t.m), start);
  t.dev.Sleep(1234);
  EXPECT_EQ(NowMs(t.m), start + 1234);
}

TEST(Headless, DumpShowsRowsCursorAndAttributes) {
  auto t = MakeTestProgram();
  SetTextAttr(t.m, 0x1E);
  GoToXY(t.m, 3, 2);
  WriteText(t.m, "\xC9");
  const std::string dump = ScreenDump(t.p, true);
  EXPECT_NE(dump.find(" 2 |  ╔"), std::string::npos) << dump;
  EXPECT_NE(dump.find("   :07070707"), std::string::npos) << dump;
  // Two untouched cells at 07h, the written one at 1Eh in column 3, then 07h again; the cursor has
  // moved on to column 4.
  EXPECT_NE(dump.find("07071E07"), std::string::npos) << dump;
  EXPECT_NE(dump.find("cursor 4,2 on"), std::string::npos) << dump;
  EXPECT_NE(dump.find("25 |"), std::string::npos);
  EXPECT_EQ(dump.find("26 |"), std::string::npos);
}

}  // namespace
}  // namespace katalox::platform
