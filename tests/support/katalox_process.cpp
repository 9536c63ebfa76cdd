/*
 * Starts the built program in a child process, gathers what it writes and returns that with its
 * exit status. RunKatalox gives it a file and a pipe, RunOnPty a pseudo-terminal; both end in Exec
 * in the child, and both read to the end before they wait.
 */
#include "support/katalox_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "support/files.h"

namespace katalox::testing {

namespace {

// Does not return: a directory or program that cannot be used ends the child with 127, which the
// caller sees as the run's status.
[[noreturn]] void Exec(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  if (::chdir(dir.c_str()) != 0) ::_exit(127);
  std::vector<char*> argv{const_cast<char*>(kKataloxProgram.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(kKataloxProgram.c_str(), argv.data());
  ::_exit(127);
}

// Gives -1 for a child ended by a signal and for a fork that failed.
int Status(pid_t pid) {
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
}

std::string ReadToEnd(int fd) {
  std::string got;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      got.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return got;  // the end, or EIO once the pty's other side is gone
    }
  }
}

}  // namespace

ProgramRun RunKatalox(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  // The file lies beside dir, not in it, so the run adds nothing to the directory that the program
  // works in.
  const std::filesystem::path out = dir.parent_path() / (dir.filename().string() + ".stdout");
  int err[2];
  if (::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int i = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The new session has no controlling terminal, so the program cannot reach the tester's
    // through /dev/tty.
    if (i < 0 || o < 0 || ::dup2(i, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(err[1], 2) < 0 ||
        ::setsid() < 0)
      ::_exit(127);
    Exec(dir, args);
  }
  ::close(err[1]);
  ProgramRun run;
  // The parent's own write end had to be closed first, or this read would never see the end.
  // Waiting before reading could hang, with the child blocked on a full pipe.
  run.err = ReadToEnd(err[0]);
  ::close(err[0]);
  run.status = Status(pid);
  run.out = ReadFileBytes(out);
  std::filesystem::remove(out);
  return run;
}

ProgramRun RunOnPty(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) Exec(dir, args);
  ProgramRun run;
  if (pid < 0) return run;
  run.out = ReadToEnd(master);
  ::close(master);
  run.status = Status(pid);
  return run;
}

}  // namespace katalox::testing
