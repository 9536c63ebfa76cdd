// Reading the whole tree of a 1.44 MB diskette of 600 files in 40 directories kept as an
// IMD image, beside the same diskette as a raw image, in process: with nothing decoded
// (Arg 0, the first read of a newly mapped image, the file's reading and check included) and with
// the image kept open from the read before (Arg 1).  The targets are under 1.5 and under twice the
// raw time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame/program.h"
#include "platform/headless_device.h"
#include "scanner/directory_scan.h"

namespace {

const std::string kFixtures = std::string(KX_SOURCE_DIR) + "/tests/fixtures/";

std::unique_ptr<katalox::Program> TreeProgram(const std::string& image) {
  auto p = std::make_unique<katalox::Program>();
  p->ui.machine = katalox::platform::MakeMachine(
      std::make_unique<katalox::platform::HeadlessDevice>(), KX_SOURCE_DIR);
  p->ui.machine->config.drives[0] = kFixtures + image;
  p->settings.ActiveDrive = 'A';
  p->settings.FileMask = "*.*";
  p->settings.IncludeSubdirs = 'Y';
  return p;
}

bool ReadTree(katalox::Program& p, bool cold) {
  if (cold) p.ui.machine->dos.archival.reset();
  p.scanner.list.ScanCount = 0;
  katalox::ReadDirectoryTree(p.m(), p.scanner.list, p.settings, ":\\");
  return p.scanner.list.ScanCount == katalox::ScanCapacity;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Raw and IMD reads taken in turn, so that both see the same machine at the same time.
void BM_ArchivalTreeAgainstRaw(benchmark::State& state) {
  const bool cold = state.range(0) == 0;
  auto raw = TreeProgram("fat/many12.img");
  auto imd = TreeProgram("media/many12.imd");
  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point t) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
  };
  std::vector<double> raw_us, imd_us;
  for (auto _ : state) {
    auto t = Clock::now();
    if (!ReadTree(*raw, cold)) state.SkipWithError("the raw scan came up short");
    raw_us.push_back(since(t));
    t = Clock::now();
    if (!ReadTree(*imd, cold)) state.SkipWithError("the IMD scan came up short");
    imd_us.push_back(since(t));
  }
  const double r = Median(raw_us), i = Median(imd_us);
  state.counters["raw_us"] = r;
  state.counters["imd_us"] = i;
  state.counters["ratio"] = r > 0 ? i / r : 0;
  std::printf("%s: median IMD tree %.0f us / median raw tree %.0f us = %.2f (target below %s)\n",
              cold ? "decoded afresh" : "kept open", i, r, r > 0 ? i / r : 0, cold ? "1.5" : "2");
}
BENCHMARK(BM_ArchivalTreeAgainstRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
