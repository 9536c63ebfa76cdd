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

#include "pty_program.h"

namespace {

using namespace katalox::bench;

const std::string kProbe = std::string(KX_BINARY_DIR) + "/tests/box_key_probe";
constexpr int kIdleSeconds = 10;

// Starts the probe in a directory of its own, with or without the mouse, and waits until its
// boxes are drawn; an empty result is success.
std::string StartProbe(PtyProgram& p, bool mouse) {
  char pattern[] = "/tmp/kx_bench_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return "no temporary directory";
  const std::filesystem::path dir = pattern;
  if (!mouse) std::ofstream(dir / "devices.cfg") << "MOUSE = off\n";
  return Start(p, kProbe, {dir.string()}, dir, "none");
}

// Waiting for a key with nothing happening: with a mouse, WaitKey polls mouse and keyboard;
// without one it blocks in the key read.  Counters: percent of one core, wake-ups a second.
void BM_IdleWait(benchmark::State& state) {
  const bool mouse = state.range(0) != 0;
  PtyProgram p;
  if (const std::string error = StartProbe(p, mouse); !error.empty()) {
    Stop(p, "q");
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
  Stop(p, "q");
  state.counters["cpu_percent"] = cpu_percent;
  state.counters["wakeups_per_s"] = wakeups;
  state.counters["bytes_sent"] = static_cast<double>(sent);
}
BENCHMARK(BM_IdleWait)->ArgName("mouse")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

// From a key written to the terminal to the first byte of the screen showing its code.
void BM_KeyToScreen(benchmark::State& state) {
  PtyProgram p;
  if (const std::string error = StartProbe(p, state.range(0) != 0); !error.empty()) {
    Stop(p, "q");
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
  Stop(p, "q");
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
  if (const std::string error = StartProbe(p, true); !error.empty()) {
    Stop(p, "q");
    state.SkipWithError(error.c_str());
    return;
  }
  const auto writes = [&] { return ProcField(p.pid, "io", "syscw"); };
  const auto written = [&] { return ProcField(p.pid, "io", "wchar"); };
  if (writes() < 0) {
    Stop(p, "q");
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
  Stop(p, "q");
  const auto per_key = benchmark::Counter::kAvgIterations;
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), per_key);
  state.counters["program_wrote"] = benchmark::Counter(static_cast<double>(counted), per_key);
  state.counters["write_calls"] = benchmark::Counter(static_cast<double>(calls), per_key);
}
BENCHMARK(BM_BytesForOneKey)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
