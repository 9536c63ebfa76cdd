// The whole katalox --find process over a full catalogue of 10000 entries, beside grep -c on
// the same file as a yardstick: start-up, reading, matching and printing included; and
// --help beside grep's, start-up and exit alone.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_ops.h"

extern char** environ;

namespace katalox {
namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 10000;

// A full catalogue with comments, in a directory of its own; removed at exit.
const fs::path& CatalogueDir() {
  static const struct Dir {
    fs::path path;
    Dir() {
      std::string pattern = (fs::temp_directory_path() / "katalox-lookup-bench-XXXXXX").string();
      path = ::mkdtemp(pattern.data());
      std::mt19937 random(1992);
      const char* names[] = {"README  .TXT", "SETUP   .EXE", "INSTALL .BAT", "GAME    .EXE",
                             "MANUAL  .DOC", "PIC     .GIF", "LETTER  .DOC", "DATA    .DAT"};
      Catalog catalog;
      for (int i = 0; i < kEntries; ++i) {
        CatalogEntry e;
        e.DiskNumber = static_cast<std::int16_t>(1 + i / 25);
        e.Listing = std::string(names[random() % 8]) + "  " + std::to_string(random() % 900000) +
                    "  01/05/92   1:07p";
        e.Comment = "comment number " + std::to_string(i);
        e.VolumeLabel = "DISK" + std::to_string(e.DiskNumber);
        AppendEntry(catalog, e);
      }
      const std::vector<std::uint8_t> bytes = CatalogToBytes(catalog);
      std::ofstream(path / kCatalogFileName, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    ~Dir() { fs::remove_all(path); }
  } dir;
  return dir.path;
}

// Starts the program in the catalogue's directory, its output to /dev/null, and waits.
void RunWhole(benchmark::State& state, std::vector<std::string> args) {
  const fs::path& dir = CatalogueDir();
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const std::string old = fs::current_path();
  fs::current_path(dir);
  for (auto _ : state) {
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
      state.SkipWithError("the program failed");
      break;
    }
  }
  fs::current_path(old);
  posix_spawn_file_actions_destroy(&actions);
}

void BM_LookupFindWholeProcess(benchmark::State& state) {
  RunWhole(state, {KX_BINARY_DIR "/katalox", "--find", "readme", "disk12"});
}
BENCHMARK(BM_LookupFindWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LookupGrepCountWholeProcess(benchmark::State& state) {
  RunWhole(state, {"/usr/bin/grep", "-c", "-i", "readme", kCatalogFileName});
}
BENCHMARK(BM_LookupGrepCountWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole process of a command that only prints its usage: start-up and exit alone.
void BM_HelpWholeProcess(benchmark::State& state) {
  RunWhole(state, {KX_BINARY_DIR "/katalox", "--help"});
}
BENCHMARK(BM_HelpWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HelpGrepWholeProcess(benchmark::State& state) {
  RunWhole(state, {"/usr/bin/grep", "--help"});
}
BENCHMARK(BM_HelpGrepWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace katalox
