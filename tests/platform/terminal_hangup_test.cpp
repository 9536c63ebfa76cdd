// The terminal going away while the program writes to it: the probe, on a pty of the test's
// own and with hang-ups ignored (as under nohup), is stopped in a write to a terminal nobody
// reads; then the terminal is hung up.  It must end as after a failed read, with status 129,
// rather than hang, die of a signal or take the write's failure for a success.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/exit_status.h"
#include "support/pty_start.h"

namespace katalox::platform {
namespace {

const std::string kProbe = std::string(KX_BINARY_DIR) + "/tests/terminal_probe";

bool InWrite(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  in >> number;
  return number == SYS_write;
}

TEST(TerminalHangUp, AHangUpDuringAWriteEndsTheProgramAsALostTerminal) {
  char pattern[] = "/tmp/kx_hangup_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  const testing::PtyStart started = testing::StartOnPty({kProbe, dir.string()}, 25, 80, true);
  ASSERT_GE(started.pid, 0);
  const pid_t pid = started.pid;
  const int master = started.master;

  // The probe's first screen, read as a terminal would.
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (seen.find("READY") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) seen.append(buffer, static_cast<std::size_t>(n));
  }
  ASSERT_NE(seen.find("READY"), std::string::npos);
  // Each resize draws the whole screen again, until the terminal takes no more.
  while (!InWrite(pid) && std::chrono::steady_clock::now() < deadline) {
    kill(pid, SIGWINCH);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(InWrite(pid)) << "the probe never waited in a write";
  close(master);

  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the probe did not end after the hang-up";
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), kExitTerminalLost);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace katalox::platform
