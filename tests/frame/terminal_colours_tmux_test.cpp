// The real katalox on a direct-colour terminal: the main screen's bright colours are bright.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/tmux_shell.h"

namespace fs = std::filesystem;

namespace {

using katalox::testing::Quote;
using katalox::testing::Shell;

// Most direct-colour terminfo entries name only the 8 dark palette slots with low numbers;
// light cyan and white were sent as the RGB values 0x00000B and 0x00000F, nearly black.
TEST(TerminalColours, TheMainScreenKeepsItsBrightColoursOnADirectColourTerminal) {
  if (!katalox::testing::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  if (Shell("infocmp xterm-direct >/dev/null 2>&1 && echo ok") != "ok\n")
    GTEST_SKIP() << "no terminfo entry xterm-direct (ncurses-term)";
  const fs::path dir = fs::temp_directory_path() / ("kx-frame-direct-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Settings of an earlier run, so that no configure screen opens.
  std::ofstream(dir / "dks.cfg", std::ios::binary)
      << "katalox by brellin\r\nA\r\n:\\\r\n*.*\r\n47\r\n2\r\n15\r\n0\r\n27,66,3\r\n27,64\r\n"
         "N\r\nN\r\nN\r\nF\r\n";
  {
    katalox::testing::TmuxShell tmux("direct", dir);
    ASSERT_TRUE(tmux.WaitFor("$"));
    tmux.Keys(Quote("TERM=xterm-direct " + std::string(KX_BINARY_DIR) + "/katalox") + " Enter");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN......")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("KATALOX by BRELLIN")) << tmux.Screen();
    const std::vector<std::string> rows = katalox::testing::SplitLines(tmux.ScreenWithColours());
    ASSERT_GT(rows.size(), 2u);
    // The menu bar: a yellow frame, the command letters in white, the rest light grey.
    EXPECT_NE(rows[1].find("\x1b[38;2;255;255;85m\u2551"), std::string::npos) << rows[1];
    EXPECT_NE(rows[1].find("\x1b[38;2;255;255;255mA\x1b[37mdd"), std::string::npos) << rows[1];
    EXPECT_EQ(rows[1].find("38;2;0;0;"), std::string::npos) << rows[1];
    tmux.Keys("x");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT ......")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitForGone("PRESS ANY KEY")) << tmux.Screen();
  }
  fs::remove_all(dir);
}

}  // namespace
