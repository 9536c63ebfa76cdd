// The real katalox in a real terminal printing the one-column report: to a file that
// devices.cfg names, and to lp, here a small script on PATH that keeps its arguments and
// its input.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "config/start_up_settings.h"
#include "frame/frame_session.h"
#include "frame/program.h"
#include "support/fake_lp.h"
#include "support/tmux_shell.h"

namespace fs = std::filesystem;

namespace katalox::testing {
namespace {

// Each test builds a run directory, drives the program through tmux one keystroke at a time, and
// then compares the bytes left on disk with kReport. MakeRunDir has to finish before
// PrintOneColumnReport starts the program there. Both tests expect the same kReport, so the file
// route and the lp route must deliver identical bytes, control codes included.
void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

std::string ReadText(const fs::path& file) {
  return ReadFileBytes(file);
}

// A directory with a catalogue of three files, settings that skip the first start, and the
// given devices.cfg.
fs::path MakeRunDir(const std::string& tag, const std::string& devices) {
  // The process id keeps test processes that run at the same time apart; remove_all then clears
  // whatever an earlier process with the same id left behind.
  const fs::path dir =
      fs::temp_directory_path() / ("kx-print-" + tag + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  // WriteText creates files but no directories, so the folder for printer.out has to exist first.
  fs::create_directories(dir / "reports");
  CatalogEntry commented = MakeEntry(12, "NOTES");
  commented.Comment = "typed in; $(touch pwned) `touch x`";  // stays text on its way out
  WriteCatalogue(dir, {MakeEntry(3, "README"), MakeEntry(3, "SETUP"), commented});
  Program p;
  SetStartUpSettings(p.settings, p.catalog);
  WriteText(dir / "dks.cfg", SettingsFileText(p.settings));
  WriteText(dir / "devices.cfg", devices);
  return dir;
}

// Starts katalox with the shell's environment plus env, prints the one-column report with
// the header "MY DISKS" and leaves.
void PrintOneColumnReport(const fs::path& dir, const std::string& env) {
  // A failed ASSERT in this helper returns from the helper only; the calling test still runs its
  // own checks and its clean-up.
  TmuxShell tmux("print", dir);
  ASSERT_TRUE(tmux.WaitFor("$"));
  // The echoed command line shows "status=$?", so the wait for "status=0" at the end can match
  // only what the shell prints after the program has ended with 0.
  tmux.Keys(Quote(env + " TERM=xterm-256color " + std::string(KX_BINARY_DIR) +
                  "/katalox; echo \"status=$?\"") +
            " Enter");
  ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN")) << tmux.Screen();
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor("FILES = 3")) << tmux.Screen();
  tmux.Keys("p");
  ASSERT_TRUE(tmux.WaitFor("1COLUMN")) << tmux.Screen();
  tmux.Keys("1");
  ASSERT_TRUE(tmux.WaitFor("ENTER TO PRINT>>>>>>>>> ESCAPE TO ABORT")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Enter PAGE HEADER TEXT FOR REPORT.")) << tmux.Screen();
  tmux.Keys(Quote("MY DISKS") + " Enter");
  // The error check below needs this wait: before the print box has gone, the report may still be
  // running.
  ASSERT_TRUE(tmux.WaitForGone("ESCAPE TO ABORT")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("PRINTER ERROR"), std::string::npos) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitForGone("1COLUMN")) << tmux.Screen();
  tmux.Keys("x");
  ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT")) << tmux.Screen();
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor("status=0")) << tmux.Screen();
}

// An entry without a comment still prints its comment column, as two spaces and 40 blanks.
std::string Line(const std::string& cell) {
  return cell + "  " + std::string(40, ' ') + "\r\n";
}

// The 34 characters of the NOTES comment are not padded to 40, so that line is written out instead
// of going through Line.
const std::string kReport =
    "\x1b@"
    " DISK DATA REPORT PAGE 1 of 1\r\n"
    "\r\n"
    "MY DISKS\r\n"
    "\r\n"
    "DISK FILENAME.EXT    SIZE      DATE  COMMENTS   \r\n"
    "\r\n" +
    Line("0003 README  .TXT    1024  01/05/92") + Line("0003 SETUP   .TXT    1024  01/05/92") +
    "0012 NOTES   .TXT    1024  01/05/92  typed in; $(touch pwned) `touch x`\r\n"
    "\f"
    "\x1b@";

TEST(PrintTerminalRun, TheReportGoesToTheFileThatDevicesCfgNames) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = MakeRunDir("file", "LPT1 = reports/printer.out\nMOUSE = off\n");
  // Text already in the file shows that a report is appended: truncating would lose "earlier".
  WriteText(dir / "reports/printer.out", "earlier\r\n");
  PrintOneColumnReport(dir, "");
  EXPECT_EQ(ReadText(dir / "reports/printer.out"), "earlier\r\n" + kReport);
  EXPECT_FALSE(fs::exists(dir / "lpt1.prn"));
  fs::remove_all(dir);
}

TEST(PrintTerminalRun, TheReportIsOneRawLpJob) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = MakeRunDir("lp", "LPT1 = lp office\nMOUSE = off\n");
  fs::create_directories(dir / "bin");
  // Each argument goes on a line of its own, and both logs are appended to, so a second lp call
  // would show up as extra lines.
  WriteText(dir / "bin/lp",
            "#!/bin/sh\n"
            "printf '%s\\n' \"$@\" >> \"$LP_LOG/args\"\n"
            "cat >> \"$LP_LOG/input\"\n"
            "echo 'request id is office-7 (1 file(s))'\n");
  fs::permissions(dir / "bin/lp", fs::perms::owner_all);
  // The script's directory comes first in PATH, ahead of an installed lp; the shell in the
  // terminal expands $PATH.
  PrintOneColumnReport(dir, "PATH=" + (dir / "bin").string() + ":$PATH LP_LOG=" + dir.string());
  EXPECT_EQ(WithoutJobTimes(ReadText(dir / "args")),
            "-o\nraw\n-t\nkatalox report 1 column TIME\n-d\noffice\n");
  EXPECT_EQ(ReadText(dir / "input"), kReport);
  // These two files would appear if a shell ever ran the commands embedded in the NOTES comment.
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists(dir / "x"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace katalox::testing
