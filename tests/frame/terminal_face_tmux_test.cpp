// The real katalox in tmux on what a terminal can do that the PC could not: colours given as
// RGB values, and keys the code page cannot hold.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/tmux_shell.h"

namespace fs = std::filesystem;

namespace {

using katalox::testing::Quote;
using katalox::testing::Shell;

// Settings of an earlier run, so that no configure screen opens.
void WriteSettings(const fs::path& dir) {
  std::ofstream(dir / "dks.cfg", std::ios::binary)
      << "katalox by brellin\r\nA\r\n:\\\r\n*.*\r\n47\r\n2\r\n15\r\n0\r\n27,66,3\r\n27,64\r\n"
         "N\r\nN\r\nN\r\nF\r\n";
}

// Starts katalox in the shell with the terminal type term and brings it to the main screen.
bool OpenMainScreen(katalox::testing::TmuxShell& tmux, const std::string& term) {
  if (!tmux.WaitFor("$")) return false;
  tmux.Keys(Quote("TERM=" + term + " " + std::string(KX_BINARY_DIR) + "/katalox") + " Enter");
  if (!tmux.WaitFor("PRESS ANY KEY TO BEGIN......")) return false;
  tmux.Keys("Space");
  return tmux.WaitFor("KATALOX by BRELLIN");
}

void LeaveKatalox(katalox::testing::TmuxShell& tmux) {
  tmux.Keys("x");
  ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT ......")) << tmux.Screen();
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitForGone("PRESS ANY KEY")) << tmux.Screen();
}

int CountBells(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return static_cast<int>(
      std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\a'));
}

// Most direct-colour terminfo entries name only the 8 dark palette slots with low numbers;
// light cyan and white were sent as the RGB values 0x00000B and 0x00000F, nearly black.
TEST(TerminalColours, TheMainScreenKeepsItsBrightColoursOnADirectColourTerminal) {
  if (!katalox::testing::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  if (Shell("infocmp xterm-direct >/dev/null 2>&1 && echo ok") != "ok\n")
    GTEST_SKIP() << "no terminfo entry xterm-direct (ncurses-term)";
  const fs::path dir = fs::temp_directory_path() / ("kx-frame-direct-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteSettings(dir);
  {
    katalox::testing::TmuxShell tmux("direct", dir);
    ASSERT_TRUE(OpenMainScreen(tmux, "xterm-direct")) << tmux.Screen();
    const std::vector<std::string> rows = katalox::testing::SplitLines(tmux.ScreenWithColours());
    ASSERT_GT(rows.size(), 2u);
    // The menu bar: a yellow frame, the command letters in white, the rest light grey.
    EXPECT_NE(rows[1].find("\x1b[38;2;255;255;85m\u2551"), std::string::npos) << rows[1];
    EXPECT_NE(rows[1].find("\x1b[38;2;255;255;255mA\x1b[37mdd"), std::string::npos) << rows[1];
    EXPECT_EQ(rows[1].find("38;2;0;0;"), std::string::npos) << rows[1];
    LeaveKatalox(tmux);
  }
  fs::remove_all(dir);
}

// The euro sign, a CJK character, the left arrow (whose CP437 code is Escape's) and Alt with
// the euro sign: each beeps at the main menu, as a key that is no command does, and leaves
// the screen as it was.
TEST(TerminalKeys, KeysTheCodePageCannotHoldBeepAtTheMainMenu) {
  if (!katalox::testing::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = fs::temp_directory_path() / ("kx-frame-keys-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteSettings(dir);
  {
    katalox::testing::TmuxShell tmux("keys", dir);
    ASSERT_TRUE(OpenMainScreen(tmux, "xterm-256color")) << tmux.Screen();
    const std::string screen = tmux.Screen();
    tmux.Record(dir / "sent");
    const char* keys[] = {"-l \u20ac", "-l \u65e5", "-l \u2190", "-H 1b e2 82 ac"};
    int bells = 0;
    for (const char* key : keys) {
      tmux.Keys(key);
      ++bells;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (CountBells(dir / "sent") < bells && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_EQ(CountBells(dir / "sent"), bells) << key;
      EXPECT_EQ(tmux.Screen(), screen) << key;
    }
    LeaveKatalox(tmux);
  }
  fs::remove_all(dir);
}

}  // namespace
