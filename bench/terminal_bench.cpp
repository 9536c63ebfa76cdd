// The box-and-key program on a pty, as a user's terminal runs it: the CPU it takes while it
// waits, how soon a key shows on the screen, and what one key sends to the terminal.

#include <benchmark/benchmark.h>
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
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kProbe = std::string(KX_BINARY_DIR) + "/tests/box_key_probe";
constexpr int kIdleSeconds = 10;

std::int64_t NowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

struct PtyProgram {
  int master = -1;
  pid_t pid = -1;
  std::filesystem::path dir;
  std::string output;  // everything read from the master since the last Take
};

// Reads what the program sent until nothing more comes for quiet_ms, or limit_ms have passed.
// Answers the cursor position query the program sends as it ends.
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
    p.output.append(buffer, static_cast<std::size_t>(n));
    if (p.output.find("\x1b[6n") != std::string::npos) {
      p.output.erase(0, p.output.find("\x1b[6n") + 4);
      [[maybe_unused]] const ssize_t w = write(p.master, "\x1b[1;1R", 6);
    }
  }
}

// Starts the probe with the pty's slave as its controlling terminal, 80 x 25, and waits until
// its boxes are drawn; an empty result is success, anything else the reason it failed.
std::string Start(PtyProgram& p, bool mouse) {
  if (access(kProbe.c_str(), X_OK) != 0) return "no " + kProbe + ": build box_key_probe";
  char pattern[] = "/tmp/kx_bench_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return "no temporary directory";
  p.dir = pattern;
  if (!mouse) std::ofstream(p.dir / "devices.cfg") << "MOUSE = off\n";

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
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string dir = p.dir.string();
  char* argv[] = {const_cast<char*>(kProbe.c_str()), dir.data(), nullptr};

  p.pid = fork();
  if (p.pid < 0) {
    close(slave);
    return "cannot fork";
  }
  if (p.pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    close(p.master);
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  close(slave);
  const std::int64_t give_up = NowNs() + 5'000'000'000;
  while (p.output.find("none") == std::string::npos && NowNs() < give_up) Drain(p, 100, 500);
  if (p.output.find("none") == std::string::npos) return "the probe did not draw its boxes";
  Drain(p, 200, 2000);  // the rest of the first screen
  p.output.clear();
  return {};
}

void Stop(PtyProgram& p) {
  if (p.pid > 0) {
    [[maybe_unused]] const ssize_t w = write(p.master, "q", 1);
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

// The CPU time the program has used, in nanoseconds; -1 when it cannot be read.
std::int64_t CpuNs(pid_t pid) {
  clockid_t clock{};
  timespec t{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// A number from a "name: value" line of a /proc file of the process; -1 when there is none.
long long ProcField(pid_t pid, const std::string& file, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name + ":", 0) == 0) return std::stoll(line.substr(name.size() + 1));
  }
  return -1;
}

// Waiting for a key with nothing happening: with a mouse, WaitKey polls mouse and keyboard;
// without one it blocks in the key read.  Counters: percent of one core, wake-ups a second.
void BM_IdleWait(benchmark::State& state) {
  const bool mouse = state.range(0) != 0;
  PtyProgram p;
  if (const std::string error = Start(p, mouse); !error.empty()) {
    Stop(p);
    state.SkipWithError(error.c_str());
    return;
  }
  double cpu_percent = 0, wakeups = 0;
  std::size_t sent = 0;
  for (auto _ : state) {
    const std::int64_t cpu0 = CpuNs(p.pid);
    const long long switches0 = ProcField(p.pid, "status", "voluntary_ctxt_switches");
    const std::int64_t wall0 = NowNs();
    sent += Drain(p, kIdleSeconds * 1000, kIdleSeconds * 1000);
    const std::int64_t cpu1 = CpuNs(p.pid);
    const long long switches1 = ProcField(p.pid, "status", "voluntary_ctxt_switches");
    const double wall = static_cast<double>(NowNs() - wall0);
    if (cpu0 < 0 || cpu1 < 0) {
      state.SkipWithError("the program's CPU clock cannot be read");
      break;
    }
    cpu_percent = 100.0 * static_cast<double>(cpu1 - cpu0) / wall;
    if (switches0 >= 0 && switches1 >= 0)
      wakeups = static_cast<double>(switches1 - switches0) / (wall / 1e9);
  }
  Stop(p);
  state.counters["cpu_percent"] = cpu_percent;
  state.counters["wakeups_per_s"] = wakeups;
  state.counters["bytes_sent"] = static_cast<double>(sent);
}
BENCHMARK(BM_IdleWait)->ArgName("mouse")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

// From a key written to the terminal to the first byte of the screen showing its code.
void BM_KeyToScreen(benchmark::State& state) {
  PtyProgram p;
  if (const std::string error = Start(p, state.range(0) != 0); !error.empty()) {
    Stop(p);
    state.SkipWithError(error.c_str());
    return;
  }
  double worst = 0;
  char key = 'a';
  for (auto _ : state) {
    key = key == 'a' ? 'b' : 'a';  // a different code each time, so the screen changes
    const std::int64_t start = NowNs();
    if (write(p.master, &key, 1) != 1) {
      state.SkipWithError("cannot write to the pty");
      break;
    }
    pollfd fd{p.master, POLLIN, 0};
    if (poll(&fd, 1, 2000) != 1) {
      state.SkipWithError("the key never showed");
      break;
    }
    const double seconds = static_cast<double>(NowNs() - start) / 1e9;
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds * 1e3);
    Drain(p, 20, 1000);
  }
  Stop(p);
  state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_KeyToScreen)
    ->ArgName("mouse")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One key changes two rows of the top box: the last code and the list of codes.  Counters:
// the bytes the program writes to the terminal and the write() calls it takes, per key.
void BM_BytesForOneKey(benchmark::State& state) {
  PtyProgram p;
  if (const std::string error = Start(p, true); !error.empty()) {
    Stop(p);
    state.SkipWithError(error.c_str());
    return;
  }
  const auto writes = [&] { return ProcField(p.pid, "io", "syscw"); };
  const auto written = [&] { return ProcField(p.pid, "io", "wchar"); };
  if (writes() < 0) {
    Stop(p);
    state.SkipWithError("the program's write counts cannot be read");
    return;
  }
  std::size_t bytes = 0;
  long long calls = 0, counted = 0;
  char key = 'a';
  for (auto _ : state) {
    key = key == 'a' ? 'b' : 'a';
    const long long calls0 = writes(), counted0 = written();
    if (write(p.master, &key, 1) != 1) {
      state.SkipWithError("cannot write to the pty");
      break;
    }
    bytes += Drain(p, 100, 2000);
    calls += writes() - calls0;
    counted += written() - counted0;
  }
  Stop(p);
  const auto per_key = benchmark::Counter::kAvgIterations;
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), per_key);
  state.counters["program_wrote"] = benchmark::Counter(static_cast<double>(counted), per_key);
  state.counters["write_calls"] = benchmark::Counter(static_cast<double>(calls), per_key);
}
BENCHMARK(BM_BytesForOneKey)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
