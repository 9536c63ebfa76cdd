/*
 * Runs tmux attach on a pty and feeds what it draws into a model terminal. When no pty or process
 * can be made, master_ and pid_ stay -1, so attached() is false and Screen() returns the model as
 * constructed.
 */
#include "support/tmux_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "support/pty_start.h"

namespace katalox::testing {

TmuxClient::TmuxClient(const std::string& socket, const std::string& session, int rows, int cols)
    : screen_(rows, cols) {
  const PtyStart started =
      StartOnPty({"tmux", "-u", "-L", socket, "attach", "-t", session}, rows, cols);
  if (started.pid < 0) {
    if (started.master >= 0) close(started.master);
    return;
  }
  pid_ = started.pid;
  master_ = started.master;
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

TmuxClient::~TmuxClient() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

const VtScreen& TmuxClient::Screen() {
  char buffer[8192];
  while (master_ >= 0) {
    pollfd p{master_, POLLIN, 0};
    // The zero timeout takes only output that has already arrived, so a caller waiting for more
    // has to call again.
    if (poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) break;
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  return screen_;
}

}  // namespace katalox::testing
