/*
 * Runs a program on a pty of 25 rows by 80 columns and plays its terminal. Start forks it, waits
 * for its ready text and sets the first screen aside in first_output; from then on Send writes
 * keys to the master, while Drain and ReadUntil gather the answers into output through Take. Stop
 * comes last: it reaps the program and deletes its directory.
 */
#include "pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace katalox::bench {

std::int64_t NowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {

// Keeps what was read, answering the cursor position query the program sends as it ends.
void Take(PtyProgram& p, const char* bytes, std::size_t n) {
  p.output.append(bytes, n);
  // Searching all the kept output finds a query split over two reads. Erasing through its 4 bytes
  // keeps it from being answered twice, and drops the text before it too.
  if (p.output.find("\x1b[6n") != std::string::npos) {
    p.output.erase(0, p.output.find("\x1b[6n") + 4);
    [[maybe_unused]] const ssize_t w = write(p.master, "\x1b[1;1R", 6);
  }
}

}  // namespace

// Returns after quiet_ms without output, or at limit_ms even if the program is still writing.
std::size_t Drain(PtyProgram& p, int quiet_ms, int limit_ms) {
  std::size_t total = 0;
  const std::int64_t end = NowNs() + std::int64_t{limit_ms} * 1000000;
  while (true) {
    const auto left = static_cast<int>((end - NowNs()) / 1000000);
    if (left <= 0) return total;
    pollfd fd{p.master, POLLIN, 0};
    if (poll(&fd, 1, std::min(quiet_ms, left)) <= 0) return total;
    char buffer[4096];
    const ssize_t n = read(p.master, buffer, sizeof buffer);
    if (n <= 0) return total;  // the program has gone and the slave is closed
    total += static_cast<std::size_t>(n);
    Take(p, buffer, static_cast<std::size_t>(n));
  }
}

std::int64_t ReadUntil(PtyProgram& p, const std::string& text, int limit_ms) {
  const std::int64_t end = NowNs() + std::int64_t{limit_ms} * 1000000;
  // Text already in output counts at once, without a read; -1 means the time ran out or the pty
  // closed.
  while (p.output.find(text) == std::string::npos) {
    const auto left = static_cast<int>((end - NowNs()) / 1000000);
    pollfd fd{p.master, POLLIN, 0};
    if (left <= 0 || poll(&fd, 1, left) <= 0) return -1;
    char buffer[4096];
    const ssize_t n = read(p.master, buffer, sizeof buffer);
    if (n <= 0) return -1;
    Take(p, buffer, static_cast<std::size_t>(n));
  }
  return NowNs();
}

// Returns an empty string on success. After a later failure p still holds the pty, the directory
// and perhaps a running child, so Stop is needed then too.
std::string Start(PtyProgram& p, const std::string& program, std::vector<std::string> args,
                  const std::filesystem::path& dir, const std::string& ready) {
  if (access(program.c_str(), X_OK) != 0) return "no " + program + ": build it first";
  p.dir = dir;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int slave = -1;
  if (openpty(&p.master, &slave, nullptr, nullptr, &size) != 0) return "no pty available";

  // Built before the fork: the child only calls what is safe between fork and exec.
  std::vector<std::string> env = {"TERM=xterm-256color",
                                  "LANG=C.UTF-8",
                                  "LC_ALL=C.UTF-8",
                                  "HOME=" + p.dir.string(),
                                  "XDG_CONFIG_HOME=" + p.dir.string(),
                                  "PATH=/usr/bin:/bin"};
  // These pointers lead into env's strings, which must stay unchanged until the exec.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program;
  std::vector<char*> argv = {path.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string cwd = p.dir.string();

  p.started_ns = NowNs();
  p.pid = fork();
  if (p.pid < 0) {
    close(slave);
    return "cannot fork";
  }
  if (p.pid == 0) {
    // Only a session leader can take the pty as its controlling terminal, so setsid comes first.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    // If the slave is itself 0, 1 or 2, closing it would take away a standard stream.
    if (slave > 2) close(slave);
    close(p.master);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // While the parent held the slave open, reads on the master would not fail once the program had
  // gone.
  close(slave);
  p.ready_ns = ReadUntil(p, ready, 5000);
  if (p.ready_ns < 0) return "the program did not show " + ready;
  Drain(p, 200, 2000);  // the rest of the first screen
  p.first_output = std::move(p.output);
  p.output.clear();
  return {};
}

void Stop(PtyProgram& p, const std::string& quit) {
  if (p.pid > 0) {
    Send(p, quit);
    // The wait goes on reading, as a program blocked on a full pty could not exit. An empty quit
    // sends nothing, so a program that does not end by itself is killed after three seconds.
    const std::int64_t give_up = NowNs() + 3'000'000'000;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(p.pid, &status, WNOHANG)) == 0 && NowNs() < give_up) Drain(p, 20, 50);
    if (done == 0) {
      kill(p.pid, SIGKILL);
      waitpid(p.pid, &status, 0);
    }
  }
  if (p.master >= 0) close(p.master);
  if (!p.dir.empty()) std::filesystem::remove_all(p.dir);
  p = PtyProgram{};
}

bool Send(PtyProgram& p, const std::string& bytes) {
  // A short write counts as failure and the rest is not sent.
  return write(p.master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::int64_t CpuNs(pid_t pid) {
  clockid_t clock{};
  timespec t{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

long long ProcField(pid_t pid, const std::string& file, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  for (std::string line; std::getline(in, line);) {
    // The colon makes the whole name match: for wchar, "wchar: 120" gives 120, as stoll skips the
    // space.
    if (line.rfind(name + ":", 0) == 0) return std::stoll(line.substr(name.size() + 1));
  }
  return -1;
}

}  // namespace katalox::bench
