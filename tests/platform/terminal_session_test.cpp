// Starting on the terminal: what happens before the screen is taken.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kProbe = std::string(KX_BINARY_DIR) + "/tests/terminal_probe";

// Each test has a directory of its own, which is the probe's argument and also takes its captured
// output as out and err.
class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, since mkdtemp puts the final name in place of the X's.
    char pattern[] = "/tmp/kx_session_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Runs the probe without a controlling terminal; returns its exit status.
  int RunProbe() {
    // Without -w, setsid could return before the probe ends, and its exit status would be lost.
    const std::string cmd = "setsid -w " + kProbe + " " + dir_.string() + " </dev/null >" +
                            (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
    const int rc = std::system(cmd.c_str());
    // system returns a wait status, not the exit code itself.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::string Read(const char* name) {
    std::ifstream in(dir_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
};

// There is no terminal here either, so status 4 rather than 5 shows that the settings are checked
// first.
TEST_F(TerminalSession, ABadDeviceFileStopsBeforeTheScreenIsTaken) {
  std::ofstream(dir_ / "devices.cfg") << "# mine\nMOUSE = sometimes\n";
  EXPECT_EQ(RunProbe(), 4);
  EXPECT_EQ(Read("err"), (dir_ / "devices.cfg").string() +
                             ":2: bad value for MOUSE: \"sometimes\" (use on or off)\n");
  EXPECT_EQ(Read("out"), "");
}

TEST_F(TerminalSession, NoTerminalIsReportedNotCrashedOn) {
  EXPECT_EQ(RunProbe(), 5);
  EXPECT_NE(Read("err").find("katalox needs a terminal"), std::string::npos) << Read("err");
}

}  // namespace
