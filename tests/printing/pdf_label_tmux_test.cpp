// The real katalox in a real terminal prints a disk label of the demo catalogue into a
// folder of PDFs, as devices.cfg says.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/pdf_reader.h"
#include "support/tmux_shell.h"

namespace katalox::testing {
namespace {

namespace fs = std::filesystem;

// Each key is sent only after the screen shows what the key before it led to, so the run needs no
// fixed delays; the screen is attached to the waits to show where one stopped.
TEST(PdfLabelRun, ADiskLabelPrintedToAFolderIsAPdfThere) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  if (!PopplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  // The process id keeps runs at the same time apart. A failed ASSERT returns before the removal
  // at the end, so a folder left under the same id is cleared here.
  const fs::path dir = fs::temp_directory_path() / ("kx-pdf-tmux-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "labels");
  fs::copy_file(fs::path(KX_SOURCE_DIR) / "tools/demo/VQMkx.dbs", dir / "VQMkx.dbs");
  WriteFileBytes(dir / "devices.cfg", "LPT1 = pdf labels a4\n");
  {
    // The block ends the terminal session before the folder is read and removed.
    TmuxShell tmux("pdf", dir);
    ASSERT_TRUE(tmux.WaitFor("$"));
    // The shell shows the command as typed, with "status=$?"; only the echo after the program's
    // end can show "status=0", so the last wait cannot match the command line itself.
    tmux.Keys(Quote("TERM=xterm-256color " + std::string(KX_BINARY_DIR) +
                    "/katalox; echo \"status=$?\"") +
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
    // PKUNZIP is a file on disk 1, so its name on the screen means that the preview is drawn.
    ASSERT_TRUE(tmux.WaitFor("PKUNZIP")) << tmux.Screen();
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("PRESS P TO PRINT")) << tmux.Screen();
    tmux.Keys("p");
    ASSERT_TRUE(tmux.WaitForGone("PRESS P TO PRINT")) << tmux.Screen();
    // The error message is drawn where the prompt was, so the prompt's going does not yet mean
    // that the label was printed.
    EXPECT_EQ(tmux.Screen().find("PRINTER ERROR"), std::string::npos) << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitForGone("Enter Disk #")) << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitForGone("abel PRINT")) << tmux.Screen();
    tmux.Keys("x");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT ......")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("status=0")) << tmux.Screen();
  }
  const std::set<std::string> names = FileNames(dir / "labels");
  ASSERT_EQ(names.size(), 1u);
  const fs::path pdf = dir / "labels" / *names.begin();
  // Searching backwards from position 0 can match at the start only, which makes this a prefix
  // test.
  EXPECT_EQ(pdf.filename().string().rfind("katalox-", 0), 0u);
  EXPECT_EQ(pdf.extension(), ".pdf");
  const PdfInfo info = ReadPdfInfo(pdf);
  EXPECT_EQ(info.pages, 1);
  // 297 mm / 25.4 * 72 = 841.89 points; a letter sheet would be 792.
  EXPECT_NEAR(info.height, 841.89, 0.01);  // a4
  const std::string text = PdfLayoutText(pdf);
  for (const char* name : {"PKZIP", "PKUNZIP", "LIST", "README", "SWEEP"}) {
    EXPECT_NE(text.find(name), std::string::npos) << name << " missing from\n" << text;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace katalox::testing
