// The real katalox, stopped before it takes the screen: each kind of stop says what is wrong
// on stderr and ends with a status of its own.  Run without a terminal, so a stop that came
// after the screen was tried would end with the no-terminal status instead.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/tmux_shell.h"

namespace fs = std::filesystem;

namespace {

using katalox::testing::Quote;

const std::string kKatalox = std::string(KX_BINARY_DIR) + "/katalox";

// A user who is not root, for the cases that need permissions to hold.
const char* const kAsOtherUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

bool CanActAsOtherUser() {
  return geteuid() != 0 || std::system("setpriv --version >/dev/null 2>&1") == 0;
}

struct Outcome {
  int status = -1;
  std::string err;
};

class StartUpStop : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kx_stops_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // Open to the other user too; the program's own directory and home lie inside.
    fs::permissions(root_, fs::perms::all);
    work_ = root_ / "work";
    home_ = root_ / "home";
    fs::create_directories(work_);
    fs::create_directories(home_);
    fs::permissions(work_, fs::perms::all);
    fs::permissions(home_, fs::perms::all);
  }
  void TearDown() override {
    OpenUp(root_);
    fs::remove_all(root_);
  }

  // Empties the program's directory and home for the next case.
  void Reset() {
    OpenUp(root_);
    for (const fs::path& d : {work_, home_}) {
      fs::remove_all(d);
      fs::create_directories(d);
      fs::permissions(d, fs::perms::all);
    }
  }

  // Runs katalox in work_ with no controlling terminal, after the shell commands of before
  // (each ending in "&&"), as another user when asked.
  Outcome Run(const std::string& before, bool other_user) {
    const fs::path err = root_ / "err";
    const std::string user = other_user && geteuid() == 0 ? kAsOtherUser : "";
    const std::string cmd = "cd " + Quote(work_.string()) +
                            " && export HOME=" + Quote(home_.string()) + " XDG_CONFIG_HOME= && " +
                            before + " exec setsid -w " + user + kKatalox + " </dev/null >" +
                            Quote((root_ / "out").string()) + " 2>" + Quote(err.string());
    const int rc = std::system(("sh -c " + Quote(cmd)).c_str());
    Outcome o;
    o.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(err);
    std::stringstream s;
    s << in.rdbuf();
    o.err = s.str();
    return o;
  }

  void Write(const fs::path& file, const std::string& text, fs::perms perms = fs::perms::all) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    fs::permissions(file, perms);
  }

  static void OpenUp(const fs::path& dir) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
  }

  fs::path root_, work_, home_;
};

TEST_F(StartUpStop, EachKindOfStopHasItsStatusAndSaysWhy) {
  const std::string settings_head = "katalox by brellin\r\nA\r\n:\\\r\n*.*\r\n";
  const struct {
    const char* what;
    std::function<void()> arrange;
    bool as_other_user;
    std::string before;
    int status;
    std::string message;
  } cases[] = {
      {"nothing wrong: on to the terminal", [] {}, false, "", 5, "katalox needs a terminal"},
      {"a deleted current directory", [] {}, false, "rmdir " + Quote(work_.string()) + " &&", 6,
       "katalox: the current directory has been deleted"},
      {"a bad devices.cfg", [&] { Write(work_ / "devices.cfg", "MOUSE = sometimes\n"); }, false, "",
       4, (work_ / "devices.cfg").string() + ":1: bad value for MOUSE"},
      {"a bad number in dks.cfg",
       [&] { Write(work_ / "dks.cfg", settings_head + "forty-seven\r\n"); }, false, "", 3,
       "dks.cfg: line 5: not a decimal number: \"forty-seven\"\n"},
      {"a bad number in DKS.CFG keeps its spelling",
       [&] { Write(work_ / "DKS.CFG", settings_head + "47\r\n2\r\nfifteen\r\n"); }, false, "", 3,
       "DKS.CFG: line 7: not a decimal number: \"fifteen\"\n"},
      {"a directory named dks.cfg", [&] { fs::create_directories(work_ / "dks.cfg"); }, false, "",
       3, "dks.cfg: line 1: cannot open: Is a directory\n"},
      // A pipe hung the start; a link to /dev/zero was read until memory ran out.
      {"a named pipe as dks.cfg", [&] { ::mkfifo((work_ / "dks.cfg").c_str(), 0600); }, false, "",
       3, "dks.cfg: line 1: cannot open: not a regular file\n"},
      {"dks.cfg linked to /dev/zero", [&] { fs::create_symlink("/dev/zero", work_ / "dks.cfg"); },
       false, "", 3, "dks.cfg: line 1: cannot open: not a regular file\n"},
      {"an unreadable dks.cfg", [&] { Write(work_ / "dks.cfg", "x\r\n", fs::perms::none); }, true,
       "", 3, "dks.cfg: line 1: cannot open: Permission denied\n"},
      {"a config home that cannot be searched counts as no devices.cfg",
       [&] {
         Write(home_ / ".config/katalox/devices.cfg", "MOUSE = sometimes\n");
         fs::permissions(home_ / ".config/katalox", fs::perms::owner_all);
       },
       true, "", 5, "katalox needs a terminal"},
      {"a devices.cfg in the config home that cannot be read stays an error",
       [&] { Write(home_ / ".config/katalox/devices.cfg", "MOUSE = on\n", fs::perms::none); }, true,
       "", 4, "devices.cfg: cannot read: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.as_other_user && !CanActAsOtherUser()) {
      ADD_FAILURE() << "needs setpriv to run as another user";
      continue;
    }
    Reset();
    c.arrange();
    const Outcome o = Run(c.before, c.as_other_user);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    // Nothing was written: a stop never leaves a default dks.cfg or an empty catalogue.
    if (fs::exists(work_)) {
      EXPECT_FALSE(fs::exists(work_ / "VQMkx.dbs"));
    }
  }
}

// In a real terminal: a bad dks.cfg is on the shell's screen without a title screen or a key;
// a catalogue of more entries than katalox keeps ends with the out-of-memory status.
TEST_F(StartUpStop, InATerminalTheStopsAreReadableOnTheShellsScreen) {
  if (!katalox::testing::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  katalox::testing::TmuxShell tmux("stops", work_);
  ASSERT_TRUE(tmux.WaitFor("$"));
  const std::string run =
      Quote("TERM=xterm-256color " + kKatalox + "; echo \"status=$?\"; rm -f dks.cfg") + " Enter";

  Write(work_ / "dks.cfg", "katalox by brellin\r\nA\r\n:\\\r\n*.*\r\n4 7\r\n2\r\nx15\r\n");
  tmux.Keys(run);
  ASSERT_TRUE(tmux.WaitFor("status=3")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("dks.cfg: line 7: not a decimal number: \"x15\""), std::string::npos)
      << tmux.Screen();
  EXPECT_FALSE(fs::exists(work_ / "VQMkx.dbs"));

  // 10001 records of disk 1.
  std::string record(100, ' ');
  record[0] = 1;
  record[1] = 0;
  record[2] = 0;
  record[43] = 0;
  record[84] = 0;
  std::string catalogue;
  for (int i = 0; i < 10001; ++i) catalogue += record;
  Write(work_ / "VQMkx.dbs", catalogue);
  tmux.Keys("clear Enter");
  tmux.Keys(run);
  ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN......")) << tmux.Screen();
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor("status=1")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("SORRY NOT ENOUGH MEMORY!!!!!"), std::string::npos) << tmux.Screen();
  EXPECT_EQ(fs::file_size(work_ / "VQMkx.dbs"), catalogue.size());
}

}  // namespace
