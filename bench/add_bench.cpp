// katalox --add over a collection: 1000 images of 1.44 MB with 30 files each, added in one
// whole process into an empty catalogue (ENTRIES raised for the 30000 entries), beside
// mtools' mdir -/ -a listing the same images one process each, as a yardstick.  The same
// run in this process gives the heap's peak, for 100 and for 1000 images: what it takes
// beyond the entries themselves stays the same however many images there are.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/catalog_entry.h"
#include "catalog/catalog_place.h"
#include "collection/add_run.h"
#include "heap_peak.h"

extern char** environ;

namespace katalox {
namespace {

namespace fs = std::filesystem;

constexpr int kImages = 1000;
constexpr int kFilesEach = 30;
constexpr std::size_t kImageBytes = 1440 * 1024;
constexpr std::size_t kBlock = 4096;

int Shell(const std::string& command) {
  const std::string line = "export PATH=\"$PATH:/usr/sbin:/sbin\" MTOOLS_SKIP_CHECK=1; " + command;
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The collection, made once: a template image with mkfs.fat and mcopy, then copies that
// differ in their volume serial, written sparse (only the blocks that hold something), in a
// directory removed at exit.  The catalogue's directory beside it raises ENTRIES.
struct Collection {
  fs::path root;
  fs::path images;
  fs::path work;
  bool ready = false;

  Collection() {
    std::string pattern = (fs::temp_directory_path() / "katalox-add-bench-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    images = root / "images";
    work = root / "work";
    fs::create_directories(images);
    fs::create_directories(work);
    std::ofstream(work / "devices.cfg") << "ENTRIES = 99999\n";
    const fs::path model = root / "model.img";
    std::string command = "mkfs.fat -C -n COLLECTION " + model.string() + " 1440 >/dev/null";
    for (int f = 1; f <= kFilesEach; ++f) {
      const fs::path file = root / ("FILE" + std::to_string(f) + ".DAT");
      std::ofstream(file) << std::string(static_cast<std::size_t>(100 + 97 * f), 'x');
      command += " && mcopy -i " + model.string() + " " + file.string() + " ::";
    }
    if (Shell(command) != 0) return;
    std::ifstream in(model, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() != kImageBytes) return;
    for (int i = 1; i <= kImages; ++i) {
      bytes[0x27] = static_cast<char>(i);  // the volume serial
      bytes[0x28] = static_cast<char>(i >> 8);
      const fs::path image = images / ("DISK" + std::to_string(i) + ".IMG");
      const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) return;
      for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
        const std::string_view block(bytes.data() + at, kBlock);
        if (block.find_first_not_of('\0') == std::string_view::npos) continue;
        if (::pwrite(fd, block.data(), block.size(), static_cast<off_t>(at)) < 0) return;
      }
      const bool sized = ::ftruncate(fd, static_cast<off_t>(kImageBytes)) == 0;
      ::close(fd);
      if (!sized) return;
    }
    ready = true;
  }
  ~Collection() { fs::remove_all(root); }

  // An empty catalogue for the next run.
  void Empty() const {
    fs::remove(work / "VQMkx.dbs");
    fs::remove(work / "vqmkx.old");
  }
};

const Collection& TheCollection() {
  static const Collection collection;
  return collection;
}

// Runs argv in dir with its output to /dev/null; its exit status, or -1.
int Spawn(std::vector<std::string> args, const fs::path& dir) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string old = fs::current_path();
  fs::current_path(dir);
  pid_t pid = 0;
  int status = 0;
  const bool started = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  if (started) ::waitpid(pid, &status, 0);
  fs::current_path(old);
  posix_spawn_file_actions_destroy(&actions);
  return started && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_AddThousandImagesWholeProcess(benchmark::State& state) {
  const Collection& c = TheCollection();
  if (!c.ready) {
    state.SkipWithError("cannot make the images (mkfs.fat, mtools)");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    c.Empty();
    state.ResumeTiming();
    if (Spawn({KX_BINARY_DIR "/katalox", "--add", c.images.string()}, c.work) != 0) {
      state.SkipWithError("katalox --add did not add every image");
      break;
    }
  }
  state.counters["images"] = kImages;
  state.counters["entries"] = static_cast<double>(fs::file_size(c.work / "VQMkx.dbs") / kEntrySize);
}
BENCHMARK(BM_AddThousandImagesWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: mtools lists the same images' roots, hidden files too, one process each.
void BM_AddMdirThousandImages(benchmark::State& state) {
  const Collection& c = TheCollection();
  if (!c.ready) {
    state.SkipWithError("cannot make the images (mkfs.fat, mtools)");
    return;
  }
  const std::string loop = "for f in " + c.images.string() +
                           "/*.IMG; do mdir -/ -a -i \"$f\" :: || exit 1; done >/dev/null";
  for (auto _ : state) {
    if (Shell(loop) != 0) {
      state.SkipWithError("mdir failed");
      break;
    }
  }
}
BENCHMARK(BM_AddMdirThousandImages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run in this process, on the first state.range(0) images: its time, and the heap's
// peak above what the entries themselves take, which stays flat as the images grow.
void BM_AddHeapPeak(benchmark::State& state) {
  const Collection& c = TheCollection();
  if (!c.ready) {
    state.SkipWithError("cannot make the images (mkfs.fat, mtools)");
    return;
  }
  collection::AddRequest request;
  for (int i = 1; i <= state.range(0); ++i)
    request.places.push_back((c.images / ("DISK" + std::to_string(i) + ".IMG")).string());
  const CataloguePlace place = CataloguePlaceFor(std::nullopt, c.work);
  std::size_t peak = 0;
  std::size_t entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    c.Empty();
    std::string out, err;
    bench::ResetHeapPeak();
    state.ResumeTiming();
    if (collection::RunAdd(request, place, c.work, out, err) != collection::kAddAllAdded) {
      state.SkipWithError(("the run failed: " + err + out).c_str());
      break;
    }
    state.PauseTiming();
    peak = std::max(peak, bench::HeapPeakGrowth());
    entries = fs::file_size(c.work / "VQMkx.dbs") / kEntrySize;
    state.ResumeTiming();
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["heap_peak_MB"] = static_cast<double>(peak) / (1024 * 1024);
  state.counters["heap_peak_per_entry_B"] =
      entries > 0 ? static_cast<double>(peak) / static_cast<double>(entries) : 0;
}
BENCHMARK(BM_AddHeapPeak)->Arg(100)->Arg(kImages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace katalox
