// WriteAll on a descriptor that takes the bytes only in part or not at once.

#include "platform/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace katalox::platform {
namespace {

// A pipe made non-blocking by someone else, full when the write starts: the write waits
// until the reader has made room, and everything arrives in order.
TEST(WriteAll, WaitsOnANonBlockingDescriptorUntilItTakesEverything) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  const int capacity = fcntl(fds[1], F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  std::string text(static_cast<std::size_t>(capacity) * 3, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  std::string got;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char buffer[4096];
    while (got.size() < text.size()) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
  });
  EXPECT_EQ(WriteAll(fds[1], text), 0);
  reader.join();
  EXPECT_EQ(got, text);
  close(fds[0]);
  close(fds[1]);
}

// A terminal that is gone: the error, not a success and not a hang.
TEST(WriteAll, ReportsATerminalThatHungUp) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  close(master);
  EXPECT_EQ(WriteAll(slave, std::string(100, 'x')), EIO);
  fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
  EXPECT_EQ(WriteAll(slave, std::string(100, 'x')), EIO);
  close(slave);
}

}  // namespace
}  // namespace katalox::platform
