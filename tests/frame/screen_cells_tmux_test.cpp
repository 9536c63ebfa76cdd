// The real katalox in tmux: after each step of a session, what tmux shows is the frame the
// program presented, cell for cell, on a 256-colour, a 16-colour and a direct-colour terminal.
// The browse list and the scan list scroll by a row and by a page each way, and a box opens
// over each.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalog/catalog_entry.h"
#include "config/settings_file.h"
#include "config/start_up_settings.h"
#include "frame/program.h"
#include "platform/cp437.h"
#include "support/catalogue_files.h"
#include "support/frame_cells.h"
#include "support/tmux_client.h"
#include "support/tmux_shell.h"

namespace fs = std::filesystem;

namespace katalox::testing {
namespace {

using platform::terminal::ColorMode;

// This runs the recorder probe in place of the plain katalox binary, because Step needs the frame
// file that Read parses.
const std::string kProbe = std::string(KX_BINARY_DIR) + "/tests/frame_recorder_probe";

// One parsed copy of the frame file. Read points frame.video at the video member of the same
// object, so a copied Recorded would still point into the one it was copied from.
struct Recorded {
  long count = 0;
  platform::VideoMemory video;
  platform::Frame frame;
};

class ScreenCellsInTmux : public ::testing::Test {
 protected:
  // A skip or a failed assertion leaves dir_ empty, which TearDown checks before it removes
  // anything.
  void SetUp() override {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/kx_cells_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::vector<CatalogEntry> entries;
    const char* names[] = {"README  .TXT", "SETUP   .EXE", "INSTALL .BAT", "GAME    .EXE"};
    for (int i = 0; i < 60; ++i) {
      CatalogEntry e;
      // Seven entries to a disk: entries 0 to 6 are on disk 1, and entry 59 is on disk 9.
      e.DiskNumber = static_cast<std::int16_t>(1 + i / 7);
      // The remainder is taken before the addition, so the size always has six digits and the
      // columns stay aligned. Entry 12 gives 95028 % 90000 = 5028, hence 105028.
      e.Listing = std::string(names[i % 4]) + " " + std::to_string(100000 + i * 7919 % 90000) +
                  "  01/05/92   1:07p";
      e.Comment = "comment " + std::to_string(i);
      e.VolumeLabel = "DISK" + std::to_string(e.DiskNumber);
      entries.push_back(e);
    }
    WriteCatalogueFile(dir_ / "VQMkx.dbs", entries);
    // Start-up settings saved in advance stand for an earlier run, so no configure screen comes
    // between the title and the main menu.
    Program p;
    SetStartUpSettings(p.settings, p.catalog);
    std::ofstream(dir_ / "dks.cfg", std::ios::binary) << SettingsFileText(p.settings);
    fs::create_directories(dir_ / "disk");
    // FILE10.TXT is empty and each later file is 13 bytes longer, up to 507 bytes for FILE49.TXT.
    // Forty files are more than the scan list shows at once, so it can scroll.
    for (int i = 0; i < 40; ++i)
      std::ofstream(dir_ / "disk" / ("FILE" + std::to_string(10 + i) + ".TXT"))
          << std::string(static_cast<std::size_t>(i * 13), 'x');
    std::ofstream(dir_ / "devices.cfg") << "A: = " << (dir_ / "disk").string() << "\n";
  }
  void TearDown() override {
    // The client goes before the server it is attached to. socket_ is still empty if the test was
    // skipped before Start, and then there is no server to kill.
    client_.reset();
    if (!socket_.empty()) Tmux("kill-server");
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  std::string Tmux(const std::string& args) {
    return Shell("tmux -L " + socket_ + " " + args + " 2>&1");
  }
  std::string Flag(const std::string& name) {
    // tmux ends the value with a newline, which has to go before Step joins values with commas and
    // compares them.
    std::string v = Tmux("display -p -t probe '#{" + name + "}'");
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }

  void Start(const std::string& term) {
    // Set before the first Step, at the end of this method, since every comparison of a frame with
    // the screen uses it.
    looks_ = term == "xterm-direct"    ? TerminalLooks{0x1000000, ColorMode::Terminal, 8}
             : term == "xterm-16color" ? TerminalLooks{16, ColorMode::Terminal, 0}
                                       : TerminalLooks{256, ColorMode::Terminal, 0};
    // The process id and terminal type keep servers of tests running side by side apart.
    socket_ = "kx-cells-" + std::to_string(getpid()) + "-" + term;
    fs::remove(dir_ / "frame");
    // The empty configuration keeps the user's own tmux settings out. The sleep holds the pane
    // open if the probe ends early, so a failed step can still capture what it left there.
    Tmux("-f /dev/null new-session -d -x 80 -y 25 -s probe -c " + Quote(dir_.string()) +
         " \"env TERM=" + term + " LANG=C.UTF-8 " + kProbe + " /m; sleep 600\"");
    // The whole window for the pane, and direct colours passed on to the client as they are.
    Tmux("set -g status off");
    Tmux("set -as terminal-features ',*:RGB'");
    // The client attaches only after the options are set, because tmux works out a client's
    // terminal features when it attaches.
    client_ = std::make_unique<TmuxClient>(socket_, "probe", 25, platform::kColumns);
    ASSERT_TRUE(client_->attached());
    Step("", "the title screen", "PRESS ANY KEY");
  }

  // Returns false for a missing, malformed or short file, and Step simply tries again. A failed
  // call may already have changed part of r, so its contents count only after true.
  bool Read(Recorded& r) {
    std::ifstream in(dir_ / "frame", std::ios::binary);
    if (!in) return false;
    std::string line;
    std::getline(in, line);
    std::istringstream head(line);
    head >> r.count >> r.video.rows >> r.video.bright_background >> r.frame.cursor_visible >>
        r.frame.cursor_row >> r.frame.cursor_col >> r.frame.pointer_visible >>
        r.frame.pointer_row >> r.frame.pointer_col;
    // The row count sets the length of the read below, so it is checked first. With 25 rows of 80
    // columns that read takes 4000 bytes, two for each cell.
    if (!head || r.video.rows < 25 || r.video.rows > platform::kMaxRows) return false;
    in.read(reinterpret_cast<char*>(r.video.bytes), r.video.rows * platform::kColumns * 2);
    r.frame.video = &r.video;
    return static_cast<bool>(in);
  }

  // Takes the first byte of each two-byte cell, the character, and skips its colours. Rows are
  // joined without a break, so a match may run from one row into the next.
  static bool Shows(const Recorded& r, const std::string& text) {
    std::string cells;
    for (int i = 0; i < r.video.rows * platform::kColumns; ++i)
      cells += static_cast<char>(r.video.bytes[2 * i]);
    return cells.find(text) != std::string::npos;
  }

  // Sends keys, waits until the program waits for input again with shows on its screen (a
  // bound on the wait, not a measure of speed), then until tmux shows its frame.
  void Step(const std::string& keys, const std::string& what, const std::string& shows = "") {
    Recorded before;  // without keys, any frame will do
    if (keys.empty() || !Read(before)) before.count = 0;
    // The old count has to be read before the keys go out; otherwise the frame that answers them
    // could be taken for the old one, and the wait would run to its deadline.
    if (!keys.empty()) Tmux("send-keys -t probe " + keys);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Recorded now;
    std::vector<std::string> differences{"no frame"};
    while (std::chrono::steady_clock::now() < deadline) {
      if (Read(now) && now.count > before.count && (shows.empty() || Shows(now, shows))) {
        // The frame file can be ahead of what has reached the client, so a difference here is not
        // yet a failure. The comparison is repeated until it agrees or time runs out, and only the
        // latest differences are reported.
        differences = FrameDifferences(client_->Screen(), now.frame, looks_);
        // tmux is asked for column, row and visibility, so a cursor at column 12 of row 24 must
        // read "12,24,1". A hidden cursor is not checked here.
        if (now.frame.cursor_visible &&
            Flag("cursor_x") + "," + Flag("cursor_y") + "," + Flag("cursor_flag") !=
                std::to_string(now.frame.cursor_col) + "," + std::to_string(now.frame.cursor_row) +
                    ",1")
          differences.push_back("the cursor is elsewhere");
        if (differences.empty()) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string text;
    for (const std::string& d : differences) text += "\n  " + d;
    for (const std::string& u : client_->Screen().unknown()) text += "\n  the client sent " + u;
    // This failure does not end the test, so the session goes on and later steps may fail as a
    // consequence.
    ADD_FAILURE() << term_ << ", " << what << ":" << text << "\n"
                  << Tmux("capture-pane -p -t probe");
  }

  // An Escape needs a moment alone, or the next key comes with it as one Alt key.
  void Escape(const std::string& what, const std::string& shows) {
    Step("Escape", what, shows);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }

  // Each step starts from the screen the one before it left, so steps cannot be reordered or
  // dropped alone.
  void Session(const std::string& term) {
    term_ = term;
    Start(term);
    Step("Space", "the main menu", "FILES = 60");
    Step("e", "the browse list", "TAGGED FILES");
    // Nine moves cross a list of ten rows, so the next Down has to scroll. The scan list below
    // takes ten moves for its eleven rows.
    Step("Down Down Down Down Down Down Down Down Down", "the browse list's last row");
    Step("Down", "the browse list scrolled up a row");
    Step("Down", "the browse list scrolled up another row");
    // After two scrolls the third entry is at the top. Nine moves up reach it, and the tenth
    // scrolls the second entry into view.
    Step("Up Up Up Up Up Up Up Up Up", "the browse list's first row");
    Step("Up", "the browse list scrolled down a row");
    Step("NPage", "the browse list a page down");
    Step("NPage", "the browse list another page down");
    Step("PPage", "the browse list a page up");
    Step("s", "the search box over the browse list");
    // The -l makes tmux send the word as literal letters instead of looking it up as a key name.
    Step("-l install", "the search text typed", "INSTALL");
    Step("Enter", "the entry found");
    Escape("back at the main menu", "FILES = 60");
    Step("a", "the add choice", "Manual");
    Step("d", "the diskette prompt", "INSERT DISK IN DRIVE  A");
    // Drive A is the disk directory named in devices.cfg, so this scan lists the files made in
    // SetUp.
    Step("Enter", "the scan list", "FILES on DRIVE A");
    Step("Down Down Down Down Down Down Down Down Down Down", "the scan list's last row");
    Step("Down", "the scan list scrolled up a row");
    Step("Down", "the scan list scrolled up another row");
    Step("Up Up Up Up Up Up Up Up Up Up", "the scan list's first row");
    Step("Up", "the scan list scrolled down a row");
    Step("NPage", "the scan list a page down");
    Step("PPage", "the scan list a page up");
    Step("Space Space", "two files tagged");
    Step("C-s", "the colour samples over the scan list");
    Escape("the scan list again", "FILES on DRIVE A");
  }

  fs::path dir_;
  std::string socket_;
  std::string term_;
  TerminalLooks looks_;
  std::unique_ptr<TmuxClient> client_;
};

TEST_F(ScreenCellsInTmux, On256Colours) {
  Session("xterm-256color");
}

TEST_F(ScreenCellsInTmux, On16Colours) {
  // Shell keeps the newline that echo prints, so the comparison includes it. Without the terminfo
  // entry the program could not start on this terminal type, so the test is skipped.
  if (Shell("infocmp xterm-16color >/dev/null 2>&1 && echo ok") != "ok\n")
    GTEST_SKIP() << "no terminfo entry xterm-16color (ncurses-term)";
  Session("xterm-16color");
}

TEST_F(ScreenCellsInTmux, OnDirectColour) {
  if (Shell("infocmp xterm-direct >/dev/null 2>&1 && echo ok") != "ok\n")
    GTEST_SKIP() << "no terminfo entry xterm-direct (ncurses-term)";
  Session("xterm-direct");
}

}  // namespace
}  // namespace katalox::testing
