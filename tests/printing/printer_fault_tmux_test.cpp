// The real katalox in a real terminal with printers that fail as printers do: a FIFO whose
// reader goes away or stops reading, and an lp (a script first on PATH) that dies or hangs.
// Nothing of it may end the program, freeze it or lose the catalogue.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "config/start_up_settings.h"
#include "frame/frame_session.h"
#include "frame/program.h"
#include "support/tmux_shell.h"

namespace fs = std::filesystem;

namespace katalox::testing {
namespace {

// A run directory with a catalogue of count entries (disk 12 holds the first three),
// settings that skip the first start, and devices.cfg.
fs::path MakeRunDir(const std::string& tag, int count, const std::string& devices) {
  const fs::path dir =
      fs::temp_directory_path() / ("kx-fault-" + tag + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "bin");
  std::vector<CatalogEntry> entries;
  for (int i = 1; i <= count; ++i) {
    entries.push_back(
        MakeEntry(static_cast<std::int16_t>(i <= 3 ? 12 : i), "F" + std::to_string(i)));
  }
  WriteCatalogue(dir, entries);
  Program p;
  SetStartUpSettings(p.settings, p.catalog);
  std::ofstream(dir / "dks.cfg", std::ios::binary) << SettingsFileText(p.settings);
  std::ofstream(dir / "devices.cfg", std::ios::binary) << devices << "MOUSE = off\n";
  return dir;
}

// katalox started in dir with lp looked for in dir/bin first, at its main screen.
void StartKatalox(TmuxShell& tmux, const fs::path& dir, int count) {
  ASSERT_TRUE(tmux.WaitFor("$"));
  tmux.Keys(Quote("PATH=" + (dir / "bin").string() + ":$PATH TERM=xterm-256color " +
                  std::string(KX_BINARY_DIR) + "/katalox; echo \"status=$?\"") +
            " Enter");
  ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN")) << tmux.Screen();
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor("FILES = " + std::to_string(count))) << tmux.Screen();
}

// From the print menu: the one-column report with the header H, until it prints.
void StartOneColumnReport(TmuxShell& tmux) {
  tmux.Keys("1");
  ASSERT_TRUE(tmux.WaitFor("ENTER TO PRINT>>>>>>>>> ESCAPE TO ABORT")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Enter PAGE HEADER TEXT FOR REPORT.")) << tmux.Screen();
  tmux.Keys("H Enter");
  ASSERT_TRUE(tmux.WaitForGone("Enter PAGE HEADER")) << tmux.Screen();
}

// From the print menu: the label of disk 12, up to its action box.
void OpenLabelActions(TmuxShell& tmux) {
  tmux.Keys("l");
  ASSERT_TRUE(tmux.WaitFor("Enter Disk # to PRINT :")) << tmux.Screen();
  tmux.Keys("1 2 Enter");
  ASSERT_TRUE(tmux.WaitFor("FILES:")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("PRESS T TO TEST")) << tmux.Screen();
}

// From the print menu: leaves katalox, answering the save question with answer when it
// comes, and waits for its status.
void LeaveKatalox(TmuxShell& tmux, const std::string& answer = "") {
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitForGone("1COLUMN")) << tmux.Screen();
  tmux.Keys("x");
  if (!answer.empty()) {
    ASSERT_TRUE(tmux.WaitFor("Save files ? (Y/N) :")) << tmux.Screen();
    tmux.Keys(answer);
  }
  ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT")) << tmux.Screen();
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor("status=0")) << tmux.Screen();
}

// A reader in a child process that takes limit bytes of the FIFO into the file taken,
// then closes it and ends.
pid_t StartReader(const fs::path& fifo, std::size_t limit, const fs::path& taken) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int in = ::open(fifo.c_str(), O_RDONLY);  // until katalox opens it
  const int out = ::open(taken.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  char buffer[4096];
  std::size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::read(in, buffer, std::min(sizeof buffer, limit - done));
    if (n <= 0) break;
    if (::write(out, buffer, static_cast<std::size_t>(n)) != n) break;
    done += static_cast<std::size_t>(n);
  }
  ::_exit(0);
}

void StopProcess(const fs::path& pid_file) {
  std::ifstream in(pid_file);
  pid_t pid = 0;
  if (in >> pid && pid > 0) {
    ::kill(pid, SIGCONT);
    ::kill(pid, SIGKILL);
  }
}

bool Running(const fs::path& pid_file) {
  std::ifstream in(pid_file);
  pid_t pid = 0;
  if (!(in >> pid) || pid <= 0) return false;
  // A zombie still answers kill 0; its state says it has ended.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

TEST(PrinterFaultRun, AFifoWhoseReaderLeavesIsAPrinterErrorAndTheDeleteIsStillSaved) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const int count = 10000;
  const fs::path dir = MakeRunDir("gone", count, "LPT1 = lpt.fifo\n");
  ASSERT_EQ(::mkfifo((dir / "lpt.fifo").c_str(), 0600), 0);
  const pid_t reader = StartReader(dir / "lpt.fifo", 100000, dir / "taken");
  TmuxShell tmux("fault-gone", dir);
  StartKatalox(tmux, dir, count);
  tmux.Keys("e");
  ASSERT_TRUE(tmux.WaitFor("CNTRL+D = DELETE")) << tmux.Screen();
  tmux.Keys("C-d");
  ASSERT_TRUE(tmux.WaitFor("FILES = 9999")) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitForGone("CNTRL+D = DELETE")) << tmux.Screen();
  tmux.Keys("p");
  ASSERT_TRUE(tmux.WaitFor("1COLUMN")) << tmux.Screen();
  StartOneColumnReport(tmux);
  ASSERT_TRUE(tmux.WaitFor("PRINTER ERROR!!! PLEASE CHECK AND TRY AGAIN!!!")) << tmux.Screen();
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitForGone("PRINTER ERROR")) << tmux.Screen();
  LeaveKatalox(tmux, "y");
  int status = 0;
  ASSERT_EQ(::waitpid(reader, &status, 0), reader);
  EXPECT_EQ(fs::file_size(dir / "taken"), 100000u);
  EXPECT_EQ(fs::file_size(dir / "VQMkx.dbs"), 9999u * 100);
  EXPECT_EQ(fs::file_size(dir / "vqmkx.old"), 10000u * 100);
  fs::remove_all(dir);
}

// A reader that opens the FIFO and never reads: the pipe fills and the report waits.
TEST(PrinterFaultRun, AFifoThatStopsTakingBytesKeepsTheKeyboardLive) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* tag;
    const char* devices;
    const char* key;         // pressed while the report waits; none: the time-out ends it
    const char* then_shown;  // what the screen shows after it
    const char* answer;      // the key that answers what is shown
  };
  const Case cases[] = {
      {"esc", "LPT1 = lpt.fifo\n", "a", "ESCAPE TO ABORT OR ANY OTHER KEY TO CONTINUE !", "Escape"},
      {"timeout", "LPT1 = lpt.fifo\nLPT1 TIMEOUT = 2\n", nullptr,
       "PRINTER ERROR!!! PLEASE CHECK AND TRY AGAIN!!!", "Space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const fs::path dir = MakeRunDir(c.tag, 2000, c.devices);
    ASSERT_EQ(::mkfifo((dir / "lpt.fifo").c_str(), 0600), 0);
    // Open and never read from.
    const int reader = ::open((dir / "lpt.fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
      TmuxShell tmux(std::string("fault-") + c.tag, dir);
      StartKatalox(tmux, dir, 2000);
      tmux.Keys("p");
      ASSERT_TRUE(tmux.WaitFor("1COLUMN")) << tmux.Screen();
      StartOneColumnReport(tmux);
      ASSERT_TRUE(tmux.WaitFor("ENTER TO PRINT>>>>>>>>> ESCAPE TO ABORT")) << tmux.Screen();
      if (c.key != nullptr) tmux.Keys(c.key);
      ASSERT_TRUE(tmux.WaitFor(c.then_shown)) << tmux.Screen();
      tmux.Keys(c.answer);
      ASSERT_TRUE(tmux.WaitForGone("ENTER TO PRINT")) << tmux.Screen();
      EXPECT_EQ(tmux.Screen().find("PRINTER ERROR"), std::string::npos) << tmux.Screen();
      LeaveKatalox(tmux);
    }
    ::close(reader);
    fs::remove_all(dir);
  }
}

// An lp that ends itself with a signal, and one that hangs as on a print server that does
// not answer (it stops itself, as kill -STOP would).  Each writes its pid first.
TEST(PrinterFaultRun, AnLpThatDiesOrHangsNeitherEndsNorFreezesTheLabelPrinting) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* tag;
    const char* lp_end;  // how the lp script ends
    const char* action;  // T (test pattern) or P (label)
    const char* key;     // pressed while the job waits, or none
    bool error_shown;
  };
  const Case cases[] = {
      {"dies", "kill -KILL $$", "p", nullptr, true},
      {"hangs-label", "kill -STOP $$", "p", "Escape", false},
      {"hangs-test", "kill -STOP $$", "t", "Escape", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const fs::path dir = MakeRunDir(c.tag, 5, "LPT1 = lp\n");
    std::ofstream(dir / "bin/lp") << "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/lp.pid\"\n"
                                  << "cat > /dev/null\n"
                                  << c.lp_end << "\n";
    fs::permissions(dir / "bin/lp", fs::perms::owner_all);
    {
      TmuxShell tmux(std::string("fault-") + c.tag, dir);
      StartKatalox(tmux, dir, 5);
      tmux.Keys("p");
      ASSERT_TRUE(tmux.WaitFor("1COLUMN")) << tmux.Screen();
      OpenLabelActions(tmux);
      tmux.Keys(c.action);
      if (c.key != nullptr) {
        // The job waits for lp, with the action box on screen and the keyboard live.
        for (int i = 0; i < 200 && !fs::exists(dir / "bin/lp.pid"); ++i) ::usleep(50000);
        tmux.Keys(c.key);
      }
      if (c.error_shown) {
        ASSERT_TRUE(tmux.WaitFor("PRINTER ERROR!!!")) << tmux.Screen();
        tmux.Keys("Space");
      }
      // Back at the preview after the label, or at the action box after the test pattern.
      if (std::string(c.action) == "t") {
        ASSERT_TRUE(tmux.WaitFor("PRESS T TO TEST")) << tmux.Screen();
        EXPECT_EQ(tmux.Screen().find("PRINTER ERROR"), std::string::npos) << tmux.Screen();
        tmux.Keys("Escape");
      }
      ASSERT_TRUE(tmux.WaitForGone("PRESS T TO TEST")) << tmux.Screen();
      EXPECT_EQ(tmux.Screen().find("PRINTER ERROR"), std::string::npos) << tmux.Screen();
      tmux.Keys("Escape");
      ASSERT_TRUE(tmux.WaitForGone("FILES:")) << tmux.Screen();
      LeaveKatalox(tmux);
    }
    EXPECT_FALSE(Running(dir / "bin/lp.pid")) << "a hanging lp is stopped with its job";
    StopProcess(dir / "bin/lp.pid");
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace katalox::testing
