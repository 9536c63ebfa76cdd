// One writer at a time, in real terminals: while the screen program runs on a catalogue,
// katalox --add and a second screen program are refused with a message that names it; while
// --add holds the catalogue, the screen program does not start; each goes through once the
// other has ended.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/file_lock.h"
#include "support/catalogue_files.h"
#include "support/fat_images.h"
#include "support/katalox_process.h"
#include "support/test_program.h"
#include "support/tmux_shell.h"

namespace katalox::testing {
namespace {

namespace fs = std::filesystem;

void StartKatalox(TmuxShell& shell) {
  shell.Keys(Quote("TERM=xterm-256color " + kKataloxProgram + "; echo \"status=$?\"") + " Enter");
}

TEST(OneWriter, TheScreenProgramAndAddNeverSaveAtOnce) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = MakeTempDir();
  MakeFatImage(dir / "a.img", "", {{"A.TXT", "a"}});
  {
    TmuxShell screen("writer-screen", dir);
    ASSERT_TRUE(screen.WaitFor("$"));
    StartKatalox(screen);
    ASSERT_TRUE(screen.WaitFor("PRESS ANY KEY TO BEGIN......")) << screen.Screen();

    const ProgramRun add = RunKatalox(dir, {"--add", "a.img"});
    EXPECT_EQ(add.status, 2);
    EXPECT_TRUE(add.err.starts_with("katalox: VQMkx.dbs is in use by katalox (process "))
        << add.err;
    EXPECT_TRUE(add.err.ends_with("); nothing was added, try again once it has ended\n"))
        << add.err;

    TmuxShell second("writer-second", dir);
    ASSERT_TRUE(second.WaitFor("$"));
    StartKatalox(second);
    ASSERT_TRUE(second.WaitFor("status=7")) << second.Screen();
    EXPECT_NE(second.Screen().find("katalox: VQMkx.dbs is in use by katalox (process"),
              std::string::npos)
        << second.Screen();
    EXPECT_EQ(second.Screen().find("PRESS ANY KEY"), std::string::npos);  // no screen taken

    // The first one ends as usual, and --add goes through.
    screen.Keys("Space");
    ASSERT_TRUE(screen.WaitFor("DEFAULT DRIVE : A")) << screen.Screen();
    screen.Keys("Escape");
    ASSERT_TRUE(screen.WaitForGone("DEFAULT DRIVE")) << screen.Screen();
    screen.Keys("x");
    ASSERT_TRUE(screen.WaitFor("PRESS ANY KEY TO EXIT ......")) << screen.Screen();
    screen.Keys("Space");
    ASSERT_TRUE(screen.WaitFor("status=0")) << screen.Screen();
    EXPECT_EQ(RunKatalox(dir, {"--add", "a.img"}).status, 0);

    // While --add holds the catalogue (here a lock taken as it takes it), the screen program
    // does not start.
    platform::FileLock held;
    ASSERT_EQ(held.Take(dir / ".VQMkx.dbs.lock", "katalox --add"),
              platform::FileLock::Outcome::kTaken);
    second.Keys("clear Enter");
    StartKatalox(second);
    ASSERT_TRUE(second.WaitFor("status=7")) << second.Screen();
    EXPECT_NE(second.Screen().find("is in use by katalox --add (process"), std::string::npos)
        << second.Screen();
  }
  EXPECT_EQ(ReadCatalogueFile(dir / "VQMkx.dbs").size(), 1u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace katalox::testing
