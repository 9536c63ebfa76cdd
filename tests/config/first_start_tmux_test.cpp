// The first start of the real katalox in an empty directory, in a real terminal: the
// configure screen opens by itself, "S" saves, and the next start reads what was saved.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/tmux_shell.h"

namespace katalox::testing {
namespace {

namespace fs = std::filesystem;

// The default file with drive B and the snow check on.
const char kSavedFile[] =
    "katalox by brellin\r\nB\r\n:\\\r\n*.*\r\n47\r\n2\r\n15\r\n0\r\n27,66,3\r\n27,64\r\n"
    "N\r\nY\r\nN\r\nF\r\n64\r\n112\r\n32\r\n48\r\n14\r\n14\r\n2\r\n64\r\n"
    "27,83,0\r\n27,84\r\n27,49\r\n27,48\r\n5\r\n";

void StartKatalox(TmuxShell& tmux) {
  ASSERT_TRUE(tmux.WaitFor("$"));
  tmux.Keys(
      Quote("TERM=xterm-256color " + std::string(KX_BINARY_DIR) + "/katalox; echo \"status=$?\"") +
      " Enter");
  ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN......")) << tmux.Screen();
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor("KATALOX by BRELLIN")) << tmux.Screen();
}

void ExitKatalox(TmuxShell& tmux) {
  tmux.Keys("x");
  ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT ......")) << tmux.Screen();
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor("status=0")) << tmux.Screen();
}

TEST(FirstStart, OpensTheConfigureScreenOnceAndTheNextStartReadsWhatWasSaved) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = fs::temp_directory_path() / ("kx-first-start-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    TmuxShell tmux("first", dir);
    StartKatalox(tmux);
    ASSERT_TRUE(tmux.WaitFor("DEFAULT DRIVE : A")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("SORT       ON : FILE"), std::string::npos) << tmux.Screen();
    tmux.Keys("Right");
    ASSERT_TRUE(tmux.WaitFor("DEFAULT DRIVE : B")) << tmux.Screen();
    tmux.Keys("Down");
    tmux.Keys("Right");
    ASSERT_TRUE(tmux.WaitFor("CHECK    SNOW : Y")) << tmux.Screen();
    tmux.Keys("S");
    ASSERT_TRUE(tmux.WaitForGone("DEFAULT DRIVE")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("FILES = 0      ACTIVE DRIVE = B"), std::string::npos)
        << tmux.Screen();
    ExitKatalox(tmux);
  }
  EXPECT_EQ(ReadFileBytes(dir / "dks.cfg"), kSavedFile);
  {
    TmuxShell tmux("again", dir);
    StartKatalox(tmux);
    ASSERT_TRUE(tmux.WaitFor("FILES = 0      ACTIVE DRIVE = B")) << tmux.Screen();
    EXPECT_EQ(tmux.Screen().find("DEFAULT DRIVE"), std::string::npos) << tmux.Screen();
    // "C" opens it with what the file holds.
    tmux.Keys("c");
    ASSERT_TRUE(tmux.WaitFor("CHECK    SNOW : Y")) << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitForGone("DEFAULT DRIVE")) << tmux.Screen();
    ExitKatalox(tmux);
  }
  EXPECT_EQ(ReadFileBytes(dir / "dks.cfg"), kSavedFile);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace katalox::testing
