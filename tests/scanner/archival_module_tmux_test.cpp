// An installed katalox in a real terminal reads a TeleDisk image through the archival module
// beside it, and names the cause under DISK ERROR when the module is missing or cannot be
// loaded.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/settings_file.h"
#include "config/start_up_settings.h"
#include "frame/program.h"
#include "support/installed_copy.h"
#include "support/tmux_shell.h"

namespace katalox::testing {
namespace {

namespace fs = std::filesystem;

TEST(ArchivalModuleRun, TheInstalledProgramFindsItsModuleOrSaysWhyNot) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* what;
    ModuleFaults faults;
    const char* cause;  // under DISK ERROR; none: the files are listed
  };
  // A null cause marks the run where the module works and selects the branch that expects the file
  // list.
  const Case cases[] = {
      {"installed", {}, nullptr},
      {"missing", {.missing = {"archival"}, .broken = {}}, "ARCHIVAL IMAGE MODULE NOT INSTALLED"},
      {"broken", {.missing = {}, .broken = {"archival"}}, "ARCHIVAL IMAGE MODULE CANNOT BE LOADED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InstalledCopy copy(c.faults);
    // The process id and the case name keep runs side by side apart; a directory left over under
    // the same name is removed before use.
    const fs::path dir =
        fs::temp_directory_path() / ("kx-archival-module-" + std::to_string(getpid()) + c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(KX_SOURCE_DIR) / "tests/fixtures/media/tree12.td0", dir / "disk.td0");
    // The image is named without a path, which works because the shell is started in this same
    // directory.
    std::ofstream(dir / "devices.cfg") << "A: = disk.td0\nMOUSE = off\n";
    {
      Program p;
      SetStartUpSettings(p.settings, p.catalog);
      std::ofstream(dir / "dks.cfg", std::ios::binary) << SettingsFileText(p.settings);
    }
    {
      // This block ends the terminal session before the directory it runs in is removed below.
      TmuxShell tmux("archival-module", dir);
      ASSERT_TRUE(tmux.WaitFor("$"));
      // The exit status is echoed so that it can be read off the screen. The typed line shows
      // status=$? and not status=0, so the wait at the end cannot match the command itself.
      tmux.Keys(Quote("TERM=xterm-256color " + copy.program().string() + "; echo \"status=$?\"") +
                " Enter");
      ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN")) << tmux.Screen();
      tmux.Keys("Space");
      ASSERT_TRUE(tmux.WaitFor("FILES = 0")) << tmux.Screen();
      tmux.Keys("a");
      ASSERT_TRUE(tmux.WaitFor("Manual")) << tmux.Screen();
      tmux.Keys("d");
      ASSERT_TRUE(tmux.WaitFor("INSERT DISK IN DRIVE  A")) << tmux.Screen();
      tmux.Keys("Enter");
      if (c.cause != nullptr) {
        ASSERT_TRUE(tmux.WaitFor("DISK ERROR")) << tmux.Screen();
        // The generic error alone is not enough: the line that names the cause must be on the same
        // screen, and it differs between a missing module and a broken one.
        EXPECT_NE(tmux.Screen().find(c.cause), std::string::npos) << tmux.Screen();
        tmux.Keys("Space");
        ASSERT_TRUE(tmux.WaitForGone("DISK ERROR")) << tmux.Screen();
      } else {
        ASSERT_TRUE(tmux.WaitFor("FILES on DRIVE A")) << tmux.Screen();
        EXPECT_NE(tmux.Screen().find("FILE1"), std::string::npos) << tmux.Screen();
        tmux.Keys("Escape");
        ASSERT_TRUE(tmux.WaitForGone("FILES on DRIVE A")) << tmux.Screen();
      }
      // Both branches come back to a catalogue of no files: after the error nothing could be
      // added, and Escape leaves the list without adding.
      ASSERT_TRUE(tmux.WaitFor("FILES = 0")) << tmux.Screen();
      tmux.Keys("x");
      ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT")) << tmux.Screen();
      tmux.Keys("Space");
      // The program must also exit normally when its module is missing or broken.
      ASSERT_TRUE(tmux.WaitFor("status=0")) << tmux.Screen();
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace katalox::testing
