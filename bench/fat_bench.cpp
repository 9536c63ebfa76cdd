// Reading a whole 1.44 MB image of 600 files in 40 directories: the directory scan in
// process, against mtools' mdir as a whole process on the same image.  The target is under
// a fifth of mdir's time.  And one directory search on that diskette against the same on a
// 140 GB FAT32 volume of 268 million clusters: the same time and memory is the target.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame/program.h"
#include "heap_peak.h"
#include "platform/dos_services.h"
#include "platform/headless_device.h"
#include "scanner/directory_scan.h"
#include "support/sparse_fat32.h"

extern char** environ;

namespace {

const std::string kImage = std::string(KX_SOURCE_DIR) + "/tests/fixtures/fat/many12.img";

std::unique_ptr<katalox::Program> ScanProgram() {
  auto p = std::make_unique<katalox::Program>();
  p->ui.machine = katalox::platform::MakeMachine(
      std::make_unique<katalox::platform::HeadlessDevice>(), KX_SOURCE_DIR);
  p->ui.machine->config.drives[0] = kImage;
  p->settings.ActiveDrive = 'A';
  p->settings.FileMask = "*.*";
  p->settings.IncludeSubdirs = 'Y';
  return p;
}

bool Scan(katalox::Program& p) {
  p.scanner.list.ScanCount = 0;
  katalox::ReadDirectoryTree(p.m(), p.scanner.list, p.settings, ":\\");
  return p.scanner.list.ScanCount == katalox::ScanCapacity;
}

void BM_ReadDirectoryTree(benchmark::State& state) {
  auto p = ScanProgram();
  for (auto _ : state) {
    if (!Scan(*p)) state.SkipWithError("the scan came up short");
    benchmark::DoNotOptimize(p->scanner.list.ScanCount);
  }
}
BENCHMARK(BM_ReadDirectoryTree)->Unit(benchmark::kMicrosecond);

std::string FindMdir() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const std::string path = std::string(dir) + "/mdir";
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// mdir -/ -a -i IMAGE :: as a whole process, its output thrown away.
struct MdirRun {
  std::string path = FindMdir();
  std::vector<std::string> args = {"mdir", "-/", "-a", "-i", kImage, "::"};
  std::vector<std::string> env_text = {"MTOOLS_SKIP_CHECK=1"};
  posix_spawn_file_actions_t actions{};

  MdirRun() {
    for (char** e = environ; *e != nullptr; ++e) env_text.emplace_back(*e);
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  ~MdirRun() { posix_spawn_file_actions_destroy(&actions); }
  bool operator()() {
    std::vector<char*> argv, env;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), env.data()) != 0)
      return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t mid = v.size() / 2;
  return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Each round runs mdir once and then the scan a few times, so that both see the same
// machine at the same time; the medians of all rounds keep one slow run from deciding.
void BM_ScanAgainstMdir(benchmark::State& state) {
  constexpr int kScansPerRound = 8;
  MdirRun mdir;
  if (mdir.path.empty()) {
    state.SkipWithError("mtools not installed");
    return;
  }
  auto p = ScanProgram();
  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point t) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
  };
  std::vector<double> scan_us, mdir_us;
  for (auto _ : state) {
    auto t = Clock::now();
    if (!mdir()) {
      state.SkipWithError("mdir failed");
      break;
    }
    mdir_us.push_back(since(t));
    for (int i = 0; i < kScansPerRound; ++i) {
      t = Clock::now();
      if (!Scan(*p)) state.SkipWithError("the scan came up short");
      scan_us.push_back(since(t));
    }
  }
  if (mdir_us.empty() || scan_us.empty()) return;
  const double scan = Median(scan_us), whole = Median(mdir_us);
  state.counters["scan_us"] = scan;
  state.counters["mdir_us"] = whole;
  state.counters["ratio"] = scan / whole;
  std::printf("median scan %.0f us / median mdir %.0f us = %.3f (target below 0.2)\n", scan, whole,
              scan / whole);
}
BENCHMARK(BM_ScanAgainstMdir)->Unit(benchmark::kMicrosecond);

// The huge volume, made once per run in the temporary directory and removed at exit.
struct HugeImage {
  std::string path;
  bool ok = false;
  HugeImage() {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp != nullptr ? tmp : "/tmp") + "/katalox-bench-huge32-" +
           std::to_string(getpid()) + ".img";
    ok = katalox::testing::WriteSparseFat32(path, 20);
  }
  ~HugeImage() { std::remove(path.c_str()); }
};

// One directory search and its entries: D08\E4 of the diskette (15 files), D20 of the huge
// volume, whose FAT entry lies near the end of a gigabyte FAT.
void BM_DirectorySearch(benchmark::State& state) {
  const bool huge = state.range(0) == 1;
  static HugeImage image;
  if (huge && !image.ok) {
    state.SkipWithError("no room for a sparse 140 GB file");
    return;
  }
  katalox::platform::Machine m;
  m.config.drives[0] = huge ? image.path : kImage;
  const std::string pattern = huge ? "A:\\D20\\*.*" : "A:\\D08\\E4\\*.*";
  const std::size_t want = huge ? 3 : 17;  // with "." and ".."
  std::size_t peak = 0;
  for (auto _ : state) {
    katalox::bench::ResetHeapPeak();
    katalox::platform::SearchRec rec;
    std::size_t n = 0;
    for (int rc = katalox::platform::FindFirst(m, pattern, 0x37, rec); rc == 0;
         rc = katalox::platform::FindNext(m, rec))
      ++n;
    peak = std::max(peak, katalox::bench::HeapPeakGrowth());
    if (n != want) state.SkipWithError("the search came up short");
  }
  state.counters["heap_peak_kb"] = static_cast<double>(peak) / 1024;
}
BENCHMARK(BM_DirectorySearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
