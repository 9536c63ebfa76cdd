// Speed of the catalogue store on a full table of 10000 entries, and of 99999 as ENTRIES in
// devices.cfg allows: each part, and the load, sort and save of a run together.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "catalog/catalog_file.h"
#include "catalog/catalog_ops.h"
#include "catalog/load_and_save.h"
#include "catalog/sort_screen.h"
#include "catalog/sorting.h"
#include "devices/mouse_state.h"
#include "devices/screen_writer.h"
#include "frame/program.h"
#include "platform/headless_device.h"
#include "platform/text_layer.h"
#include "support/directory_lines.h"

namespace katalox {
namespace {

namespace fs = std::filesystem;

// A catalogue like a real one: about 25 files a diskette, many repeated file names.
std::vector<CatalogEntry> Entries(int count) {
  std::mt19937 random(1992);
  const char* names[] = {"README",      "SETUP.EXE",    "INSTALL.BAT", "DATA.DAT",   "GAME.EXE",
                         "FILE_ID.DIZ", "AUTOEXEC.BAT", "MANUAL.TXT",  "LETTER.DOC", "PIC.GIF"};
  std::vector<CatalogEntry> entries(static_cast<std::size_t>(count));
  for (CatalogEntry& e : entries) {
    DirectoryEntryInfo file;
    file.name = names[random() % 10];
    if (random() % 3 == 0) file.name = "F" + std::to_string(random() % 5000) + ".TXT";
    file.size = random() % 2000000;
    file.date = static_cast<std::uint16_t>(((random() % 20) << 9) | (1 + random() % 12) << 5 |
                                           (1 + random() % 28));
    file.time = static_cast<std::uint16_t>((random() % 24) << 11 | (random() % 60) << 5);
    e.DiskNumber = static_cast<std::int16_t>(1 + random() % static_cast<unsigned>(count / 25));
    e.Listing = ListingFromDirectoryLine(testing::DirectoryLineText(file));
    e.Comment = std::string(40, ' ');
    e.VolumeLabel = "DISK" + std::to_string(e.DiskNumber);
  }
  return entries;
}

struct BenchProgram {
  fs::path dir;
  Program p;

  BenchProgram(const fs::path& where, int entries) : count(entries) {
    std::string pattern = (where / "katalox-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    platform::DeviceConfig config;
    if (count > kCatalogCapacity) config.entries = count;
    p.ui.machine =
        platform::MakeMachine(std::make_unique<platform::HeadlessDevice>(), dir, std::move(config));
    p.catalog.Capacity = CatalogCapacityOf(p.m().config);
    InitMouse(p.m(), p.ui.mouse);
    InitScreenWriter(p.m(), p.ui.writer);
    p.frame.ProgramDrive = 'C';
  }
  ~BenchProgram() { fs::remove_all(dir); }

  void Fill() {
    p.catalog.slots.clear();
    for (const CatalogEntry& e : Entries(count)) AppendEntry(p.catalog, e);
  }
  // The catalogue file, as a save writes it.
  void WriteFile() {
    Fill();
    const std::vector<std::uint8_t> bytes = CatalogToBytes(p.catalog);
    std::ofstream(dir / kCatalogFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }

  int count;
};

void BM_LoadCatalog(benchmark::State& state) {
  BenchProgram bench(fs::temp_directory_path(), static_cast<int>(state.range(0)));
  bench.WriteFile();
  const auto bytes = fs::file_size(bench.dir / kCatalogFileName);
  for (auto _ : state) {
    state.PauseTiming();
    bench.p.catalog.slots.clear();
    state.ResumeTiming();
    LoadCatalog(bench.p.ui, bench.p.catalog);
    benchmark::DoNotOptimize(bench.p.catalog.NextDiskNumber);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_LoadCatalog)
    ->ArgName("entries")
    ->Arg(10000)
    ->Arg(99999)
    ->Unit(benchmark::kMillisecond);

// The sort as SortCatalog runs it, with the turning mark drawn, the beeps left out.
void BM_SortCatalog(benchmark::State& state) {
  const char key = static_cast<char>(state.range(0));
  state.SetLabel(key == 'F' ? "by file" : "by disk");
  BenchProgram bench(fs::temp_directory_path(), static_cast<int>(state.range(1)));
  bench.Fill();
  platform::Machine& m = bench.p.m();
  std::mt19937 random(7);
  for (auto _ : state) {
    state.PauseTiming();
    std::shuffle(bench.p.catalog.slots.begin(), bench.p.catalog.slots.end(), random);
    state.ResumeTiming();
    SortEntries(bench.p.catalog, 1, bench.count, key, [&m](int i) {
      platform::GoToXY(m, 2, 2);
      platform::WriteText(m, std::string(1, static_cast<char>(24 + i % 4)));
      platform::PresentThrottled(m);
    });
  }
}
BENCHMARK(BM_SortCatalog)
    ->ArgNames({"key", "entries"})
    ->ArgsProduct({{'F', 'D'}, {10000, 99999}})
    ->Unit(benchmark::kMillisecond);

// The whole save on the disk that holds the current directory.  The counter "flush" is the
// share of the time spent waiting for the data and the directory to reach the disk.
void BM_SaveCatalog(benchmark::State& state) {
  BenchProgram bench(fs::current_path(), static_cast<int>(state.range(0)));
  bench.Fill();
  using Clock = std::chrono::steady_clock;
  Clock::duration flushing{};
  Clock::time_point flush_began;
  bool in_flush = false;
  bench.p.m().file_fault = [&](std::string_view step) {
    const auto now = Clock::now();
    if (in_flush) flushing += now - flush_began;
    in_flush = step.starts_with("flush");
    flush_began = now;
    return 0;
  };
  Clock::duration total{};
  for (auto _ : state) {
    bench.p.catalog.CatalogChanged = true;
    const auto began = Clock::now();
    if (!SaveCatalog(bench.p.ui, bench.p.catalog, bench.p.frame.ProgramDrive))
      state.SkipWithError("the save failed");
    const auto now = Clock::now();
    // The directory flush is the last step: nothing follows it to stop its clock.
    if (in_flush) flushing += now - flush_began;
    in_flush = false;
    total += now - began;
  }
  state.counters["flush"] =
      std::chrono::duration<double>(flushing) / std::chrono::duration<double>(total);
}
BENCHMARK(BM_SaveCatalog)
    ->ArgName("entries")
    ->Arg(10000)
    ->Arg(99999)
    ->Unit(benchmark::kMillisecond);

// A session's file work on the largest catalogue: the start's load with its stars, a sort
// by file as the Sort command runs it (box and turning mark; its beeps take no time on the
// headless machine) and the save, on the disk that holds the current directory.
void BM_LoadSortSaveCatalog(benchmark::State& state) {
  BenchProgram bench(fs::current_path(), static_cast<int>(state.range(0)));
  bench.WriteFile();
  for (auto _ : state) {
    state.PauseTiming();
    bench.p.catalog.slots.clear();
    state.ResumeTiming();
    LoadCatalog(bench.p.ui, bench.p.catalog);
    SortCatalog(bench.p.ui, bench.p.catalog, 'F');
    bench.p.catalog.CatalogChanged = true;
    if (!SaveCatalog(bench.p.ui, bench.p.catalog, bench.p.frame.ProgramDrive))
      state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_LoadSortSaveCatalog)->ArgName("entries")->Arg(99999)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace katalox
