/*
 * Opens a pty of the wanted size, forks, and runs the program in the child with the slave end as
 * its controlling terminal and standard streams.
 */
#include "support/pty_start.h"

#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace katalox::testing {

PtyStart StartOnPty(const std::vector<std::string>& args, int rows, int cols, bool ignore_hangup) {
  PtyStart started;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  int slave = -1;
  if (openpty(&started.master, &slave, nullptr, nullptr, &size) != 0) return started;
  // Built before the fork: the child only calls what is safe between fork and exec.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string term = "TERM=xterm-256color", lang = "LANG=C.UTF-8";
  std::vector<char*> envp = {term.data(), lang.data(), nullptr};
  started.pid = fork();
  if (started.pid == 0) {
    setsid();
    // Needs setsid() first: only a session leader can take the pty as its controlling terminal.
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    close(started.master);
    if (ignore_hangup) signal(SIGHUP, SIG_IGN);
    execvpe(argv[0], argv.data(), envp.data());
    // Reached only when exec fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  close(slave);
  return started;
}

}  // namespace katalox::testing
