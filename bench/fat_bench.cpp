// Reading a whole 1.44 MB image of 600 files in 40 directories: the directory scan in
// process, against mtools' mdir as a whole process on the same image.  The target is under
// a fifth of mdir's time.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame/program.h"
#include "scanner/directory_scan.h"

extern char** environ;

namespace {

const std::string kImage = std::string(KX_SOURCE_DIR) + "/tests/fixtures/fat/many12.img";

std::unique_ptr<katalox::Program> ScanProgram() {
  auto p = std::make_unique<katalox::Program>();
  p->machine = std::make_unique<katalox::platform::Machine>();
  p->machine->config.drives[0] = kImage;
  p->settings.ActiveDrive = 'A';
  p->settings.FileMask = "*.*";
  p->settings.IncludeSubdirs = 'Y';
  return p;
}

bool Scan(katalox::Program& p) {
  p.scan.ScanCount = 0;
  katalox::ReadDirectoryTree(p, ":\\");
  return p.scan.ScanCount == katalox::ScanCapacity;
}

void BM_ReadDirectoryTree(benchmark::State& state) {
  auto p = ScanProgram();
  for (auto _ : state) {
    if (!Scan(*p)) state.SkipWithError("the scan came up short");
    benchmark::DoNotOptimize(p->scan.ScanCount);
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

// Both in turn, so that one run gives the ratio.
void BM_ScanAgainstMdir(benchmark::State& state) {
  MdirRun mdir;
  if (mdir.path.empty()) {
    state.SkipWithError("mtools not installed");
    return;
  }
  auto p = ScanProgram();
  double scan_ns = 0, mdir_ns = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!Scan(*p)) state.SkipWithError("the scan came up short");
    const auto t1 = Clock::now();
    if (!mdir()) {
      state.SkipWithError("mdir failed");
      break;
    }
    const auto t2 = Clock::now();
    scan_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
    mdir_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["scan_us"] = scan_ns / n / 1000;
  state.counters["mdir_us"] = mdir_ns / n / 1000;
  state.counters["ratio"] = mdir_ns > 0 ? scan_ns / mdir_ns : 0;
  if (mdir_ns > 0) std::printf("scan / mdir = %.3f (target below 0.2)\n", scan_ns / mdir_ns);
}
BENCHMARK(BM_ScanAgainstMdir)->Unit(benchmark::kMicrosecond);

}  // namespace
