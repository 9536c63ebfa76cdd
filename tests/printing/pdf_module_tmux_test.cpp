// An installed katalox in a real terminal finds the PDF module beside it, and names the
// cause under the printer error when the module is missing or cannot be loaded; a module in
// the current directory or on LD_LIBRARY_PATH is never taken for it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/installed_copy.h"
#include "support/tmux_shell.h"

namespace katalox::testing {
namespace {

namespace fs = std::filesystem;

// Each case prints the same label from a fresh installed copy and a fresh working folder. The
// module's state decides between a PDF and a named cause, while leaving the menus and the exit
// status 0 have to work in all three.
TEST(PdfModuleRun, TheInstalledProgramFindsItsModuleOrSaysWhyNot) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    // Names the case in failure messages and keeps its working folder apart from the others.
    const char* what;
    ModuleFaults faults;
    const char* cause;  // under PRINTER ERROR; none: the label is printed
  };
  const Case cases[] = {
      {"installed", {}, nullptr},
      {"missing", {.missing = {"pdf"}, .broken = {}}, "PDF MODULE NOT INSTALLED"},
      {"broken", {.missing = {}, .broken = {"pdf"}}, "PDF MODULE CANNOT BE LOADED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lives for the whole pass of the loop, because the terminal below runs the program out of it.
    const InstalledCopy copy(c.faults);
    const fs::path dir =
        fs::temp_directory_path() / ("kx-pdf-module-" + std::to_string(getpid()) + c.what);
    fs::remove_all(dir);
    fs::create_directories(dir / "labels");
    fs::copy_file(fs::path(KX_SOURCE_DIR) / "tools/demo/VQMkx.dbs", dir / "VQMkx.dbs");
    WriteFileBytes(dir / "devices.cfg", "LPT1 = pdf labels\n");
    // Loadable modules are laid out in the current directory and in two folders below it. In the
    // "missing" and "broken" cases, taking one of them would print the label, and the wait for the
    // error would fail. For the first entry the folder exists already, which create_directories
    // accepts.
    for (const fs::path& decoy : {dir, dir / "modules", dir / "lib/katalox"}) {
      fs::create_directories(decoy);
      fs::copy_file(BuiltModule("pdf"), decoy / "pdf.so");
    }
    {
      TmuxShell tmux("pdf-module", dir);
      ASSERT_TRUE(tmux.WaitFor("$"));
      // The library path names the folder of the first decoy, so a search by the bare file name
      // through the dynamic loader would find that one.
      tmux.Keys(Quote("TERM=xterm-256color LD_LIBRARY_PATH=" + dir.string() + " " +
                      copy.program().string() + "; echo \"status=$?\"") +
                " Enter");
      ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN......")) << tmux.Screen();
      tmux.Keys("Space");
      ASSERT_TRUE(tmux.WaitFor("DEFAULT DRIVE : A")) << tmux.Screen();  // the first start
      tmux.Keys("Escape");
      ASSERT_TRUE(tmux.WaitForGone("DEFAULT DRIVE")) << tmux.Screen();
      tmux.Keys("p");
      ASSERT_TRUE(tmux.WaitFor("abel PRINT")) << tmux.Screen();
      tmux.Keys("l");
      ASSERT_TRUE(tmux.WaitFor("Enter Disk # to PRINT")) << tmux.Screen();
      tmux.Keys("1 Enter");
      ASSERT_TRUE(tmux.WaitFor("PKUNZIP")) << tmux.Screen();
      tmux.Keys("Enter");
      ASSERT_TRUE(tmux.WaitFor("PRESS P TO PRINT")) << tmux.Screen();
      tmux.Keys("p");
      // Both branches end in the preview: after a printed label the action box closes by itself,
      // after an error it closes with the message once a key is pressed. The keys that leave the
      // menus are therefore the same for all cases.
      if (c.cause != nullptr) {
        ASSERT_TRUE(tmux.WaitFor("PRINTER ERROR!!!")) << tmux.Screen();
        EXPECT_NE(tmux.Screen().find(c.cause), std::string::npos) << tmux.Screen();
        tmux.Keys("Space");
        ASSERT_TRUE(tmux.WaitForGone("PRINTER ERROR")) << tmux.Screen();
      } else {
        ASSERT_TRUE(tmux.WaitForGone("PRESS P TO PRINT")) << tmux.Screen();
        EXPECT_EQ(tmux.Screen().find("PRINTER ERROR"), std::string::npos) << tmux.Screen();
      }
      tmux.Keys("Escape");
      ASSERT_TRUE(tmux.WaitForGone("Enter Disk #")) << tmux.Screen();
      tmux.Keys("Escape");
      ASSERT_TRUE(tmux.WaitForGone("abel PRINT")) << tmux.Screen();
      tmux.Keys("x");
      ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT ......")) << tmux.Screen();
      tmux.Keys("Space");
      ASSERT_TRUE(tmux.WaitFor("status=0")) << tmux.Screen();
    }
    // After an error the folder must be empty: not even an unfinished file may stay behind. The
    // message alone would not show that.
    EXPECT_EQ(FileNames(dir / "labels").size(), c.cause == nullptr ? 1u : 0u);
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace katalox::testing
