#include "support/tmux_client.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace katalox::testing {

TmuxClient::TmuxClient(const std::string& socket, const std::string& session, int rows, int cols)
    : screen_(rows, cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
  // Built before the fork: the child only calls what is safe between fork and exec.
  std::vector<std::string> args = {"tmux", "-u", "-L", socket, "attach", "-t", session};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string term = "TERM=xterm-256color", lang = "LANG=C.UTF-8";
  std::vector<char*> envp = {term.data(), lang.data(), nullptr};
  pid_ = fork();
  if (pid_ == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    close(master_);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(slave);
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
    if (poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) break;
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  return screen_;
}

}  // namespace katalox::testing
