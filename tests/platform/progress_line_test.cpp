// The progress line of the shell commands: drawn over itself on a terminal, cut to its width,
// and never on a pipe.

#include "platform/progress_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace katalox::platform {
namespace {

// Everything the other end has to read now.
std::string ReadWaiting(int fd) {
  std::string got;
  char buffer[4096];
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, 50) > 0) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(ProgressLine, OnATerminalIsDrawnOverItselfWithinTheWidth) {
  int master = -1, slave = -1;
  winsize size{};
  size.ws_col = 30;
  size.ws_row = 10;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
  {
    ProgressLine line(slave);
    EXPECT_TRUE(line.shown());
    EXPECT_TRUE(line.Due());
    line.Draw("[###-------]  3/10 images  DISK0003.IMG");
    EXPECT_FALSE(line.Due());  // not again within a tenth of a second
    // 29 columns: the last one is left free, so the line never wraps.
    EXPECT_EQ(ReadWaiting(master), "\r[###-------]  3/10 images  DI\x1b[K");
    // A character beyond ASCII counts as two columns, and is never cut in half.
    line.Draw("[####------]  4/10 images   ÜBER.IMG");
    EXPECT_EQ(ReadWaiting(master), "\r[####------]  4/10 images   \x1b[K");
  }
  // Gone when the line goes, so that what follows starts on a clean line.
  EXPECT_EQ(ReadWaiting(master), "\r\x1b[K");
  ::close(master);
  ::close(slave);
}

TEST(ProgressLine, OnAPipeIsNeverDrawn) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe2(pipe_fds, O_NONBLOCK), 0);
  {
    ProgressLine line(pipe_fds[1]);
    EXPECT_FALSE(line.shown());
    line.Draw("[#---------]  1/10 images");
    line.Clear();
  }
  EXPECT_EQ(ReadWaiting(pipe_fds[0]), "");
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
}

TEST(ProgressLine, ColumnsCountEveryCharacterBeyondAsciiAsTwo) {
  EXPECT_EQ(ColumnsAtMost("DISK1.IMG"), 9);
  EXPECT_EQ(ColumnsAtMost("Spiele \xc3\x9c.img"), 13);  // Ü
  EXPECT_EQ(CutToColumns("ab\xc3\x9c"
                         "cd",
                         3),
            "ab");
  EXPECT_EQ(CutToColumns("ab\xc3\x9c"
                         "cd",
                         4),
            "ab\xc3\x9c");
  EXPECT_EQ(CutToColumns("abc", 10), "abc");
}

}  // namespace
}  // namespace katalox::platform
