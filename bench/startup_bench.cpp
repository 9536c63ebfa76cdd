// The screen program's start as a whole process, beside less on a text file: the time from
// its start to its first full screen (katalox's title, less's first page with its prompt),
// and the memory it holds once it waits (katalox at the main menu with an empty catalogue,
// less at its first page).

#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "config/start_up_settings.h"
#include "frame/program.h"
#include "pty_program.h"

namespace katalox {
namespace {

namespace fs = std::filesystem;
using bench::PtyProgram;

const std::string kKatalox = std::string(KX_BINARY_DIR) + "/katalox";
constexpr const char* kLess = "/usr/bin/less";
constexpr const char* kTextFile = "text.txt";

// Settings of an earlier run (no configure screen at the start), no catalogue, and a text
// file for less.
fs::path MakeStartDir() {
  char pattern[] = "/tmp/kx_startup_bench_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {};
  const fs::path dir = pattern;
  Program p;
  SetStartUpSettings(p.settings, p.catalog);
  std::ofstream(dir / "dks.cfg", std::ios::binary) << SettingsFileText(p.settings);
  std::ofstream text(dir / kTextFile);
  for (int i = 0; i < 5000; ++i) text << "line " << i << " of a text file for less to show\n";
  return dir;
}

// Starts katalox (arg 0) or less (arg 1) and waits for its first full screen: the title's
// last line, or less's prompt, the name of its file, under the first page.
std::string StartOne(PtyProgram& p, bool less, const fs::path& dir) {
  return less ? bench::Start(p, kLess, {(dir / kTextFile).string()}, dir, kTextFile)
              : bench::Start(p, kKatalox, {"/m"}, dir, "PRESS ANY KEY TO BEGIN......");
}

// Ends the program at once and keeps its directory for the next.
void EndOne(PtyProgram& p) {
  if (p.pid > 0) {
    ::kill(p.pid, SIGKILL);
    int status = 0;
    ::waitpid(p.pid, &status, 0);
  }
  if (p.master >= 0) ::close(p.master);
  p = PtyProgram{};
}

void BM_StartUpToFirstScreen(benchmark::State& state) {
  const bool less = state.range(0) != 0;
  const fs::path dir = MakeStartDir();
  std::vector<double> times, cpu_times;
  for (auto _ : state) {
    PtyProgram p;
    const std::string error = StartOne(p, less, dir);
    const double ms = static_cast<double>(p.ready_ns - p.started_ns) / 1e6;
    cpu_times.push_back(static_cast<double>(bench::CpuNs(p.pid)) / 1e6);
    EndOne(p);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(ms / 1e3);
    times.push_back(ms);
  }
  fs::remove_all(dir);
  // On a shared machine the mean carries every stall of the scheduler; the median does not.
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    std::sort(cpu_times.begin(), cpu_times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    // The CPU time it took, up to a little after the screen (Start reads on for a while).
    state.counters["cpu_ms"] = cpu_times[cpu_times.size() / 2];
  }
}
BENCHMARK(BM_StartUpToFirstScreen)
    ->ArgName("less")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Resident memory (VmRSS) and the process's share of it (Pss) once it waits for a key.
void BM_StartUpResidentWhileWaiting(benchmark::State& state) {
  const bool less = state.range(0) != 0;
  const fs::path dir = MakeStartDir();
  double rss_kb = 0, pss_kb = 0;
  for (auto _ : state) {
    PtyProgram p;
    std::string error = StartOne(p, less, dir);
    if (error.empty() && !less) {
      bench::Send(p, " ");
      if (bench::ReadUntil(p, "FILES = 0", 3000) < 0) error = "the main menu did not open";
    }
    bench::Drain(p, 300, 2000);
    rss_kb = static_cast<double>(bench::ProcField(p.pid, "status", "VmRSS"));
    pss_kb = static_cast<double>(bench::ProcField(p.pid, "smaps_rollup", "Pss"));
    EndOne(p);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  fs::remove_all(dir);
  state.counters["rss_kb"] = rss_kb;
  state.counters["pss_kb"] = pss_kb;
}
BENCHMARK(BM_StartUpResidentWhileWaiting)
    ->ArgName("less")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace katalox
