// The browse list over a full catalogue of 10000 entries, and of 99999 as ENTRIES in
// devices.cfg allows: a search that finds nothing, one cursor step inside the page and one
// that scrolls it, in-process on the headless machine; and on a pty the bytes the real
// katalox sends for each of those two Down keys, beside the rows that they change.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "browser/browse_layout.h"
#include "browser/browse_page.h"
#include "browser/browse_screen.h"
#include "browser/catalog_search.h"
#include "browser/list_moves.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_ops.h"
#include "config/settings_file.h"
#include "config/start_up_settings.h"
#include "frame/program.h"
#include "platform/headless_device.h"
#include "platform/terminal/presenter.h"
#include "platform/text_layer.h"
#include "pty_program.h"

namespace katalox {
namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 10000;
constexpr int kListWidth = 59;  // cells of one row of the list window

void FillCatalogue(Catalog& catalog, int count = kEntries) {
  std::mt19937 random(1992);
  const char* names[] = {"README  .TXT", "SETUP   .EXE", "INSTALL .BAT", "GAME    .EXE",
                         "MANUAL  .DOC", "PIC     .GIF", "LETTER  .DOC", "DATA    .DAT"};
  catalog.Capacity = std::max(count, kCatalogCapacity);
  for (int i = 0; i < count; ++i) {
    CatalogEntry e;
    e.DiskNumber = static_cast<std::int16_t>(1 + i / 25);
    e.Listing = std::string(names[random() % 8]) + " " +
                PadLeft(std::to_string(random() % 900000), 7) + "  01/05/92   1:07p";
    e.Comment = "comment number " + std::to_string(i);
    e.VolumeLabel = "DISK" + std::to_string(e.DiskNumber);
    AppendEntry(catalog, e);
  }
}

struct Headless {
  explicit Headless(int count) {
    std::string pattern = (fs::temp_directory_path() / "katalox-browse-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    p.ui.machine =
        platform::MakeMachine(std::make_unique<platform::HeadlessDevice>(25, false), dir);
    SetStartUpSettings(p.settings, p.catalog);
    FillCatalogue(p.catalog, count);
  }
  ~Headless() { fs::remove_all(dir); }
  fs::path dir;
  Program p;
  BrowseScreen b{p.ui, p.catalog, p.settings, p.search, {}};
};

// Forward through all the listings, both cases of a text that none holds.
void BM_BrowseSearchFindsNothing(benchmark::State& state) {
  Headless h(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindInListings(h.p.catalog, 1, "zq!x", "ZQ!X"));
  }
}
BENCHMARK(BM_BrowseSearchFindsNothing)
    ->ArgName("entries")
    ->Arg(10000)
    ->Arg(99999)
    ->Unit(benchmark::kMicrosecond);

// Cells of the screen that differ between two copies of video memory, and their rows.
void CountChanges(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                  int& cells, int& rows) {
  cells = 0;
  rows = 0;
  for (std::size_t row = 0; row * 160 < a.size(); ++row) {
    int here = 0;
    for (std::size_t i = row * 160; i < (row + 1) * 160; i += 2) {
      here += a[i] != b[i] || a[i + 1] != b[i + 1] ? 1 : 0;
    }
    cells += here;
    rows += here > 0 ? 1 : 0;
  }
}

// scroll 0: Down from the first row to the second; 1: Down on the last row, which scrolls
// the entry rows; from the top of the list, or from entry 90000 of the largest catalogue.
// Counters: the screen rows and cells one step changes.
void BM_BrowseCursorStep(benchmark::State& state) {
  const bool scroll = state.range(0) != 0;
  const int count = static_cast<int>(state.range(1));
  const int top = count > kEntries ? 90000 : 1;
  Headless h(count);
  BrowseScreen& b = h.b;
  auto& m = h.p.m();
  const auto video = [&] {
    return std::vector<std::uint8_t>(m.video.bytes, m.video.bytes + m.video.rows * 160);
  };
  const auto place = [&] {
    RebuildPage(b, top);
    if (scroll) {
      for (int i = 1; i < PageRows(b); ++i) CursorDown(b);
    }
  };
  DrawBrowsePage(b, top);
  place();
  int cells = 0, rows = 0;
  {
    const auto before = video();
    CursorDown(b);
    CountChanges(before, video(), cells, rows);
  }
  for (auto _ : state) {
    if (!scroll || b.state.CurrentIndex >= b.catalog.EntryCount()) {
      state.PauseTiming();
      place();
      state.ResumeTiming();
    }
    CursorDown(b);
  }
  state.counters["rows_changed"] = rows;
  state.counters["cells_changed"] = cells;
}
BENCHMARK(BM_BrowseCursorStep)
    ->ArgNames({"scroll", "entries"})
    ->ArgsProduct({{0, 1}, {10000, 99999}})
    ->Unit(benchmark::kMicrosecond);

// The real katalox on a pty, in the browse list of a full catalogue.  Arg 0: Home then one
// measured Down (two rows change); arg 1: Down on the last row, the page scrolling by one.
// Counters per key: the bytes sent to the terminal, the rows the key changes and the bytes
// their cells alone take.
void BM_BrowseBytesForDown(benchmark::State& state) {
  const bool scroll = state.range(0) != 0;
  char pattern[] = "/tmp/kx_browse_bench_XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const fs::path dir = pattern;
  {
    Program p;
    SetStartUpSettings(p.settings, p.catalog);
    FillCatalogue(p.catalog);
    const std::vector<std::uint8_t> bytes = CatalogToBytes(p.catalog);
    std::ofstream(dir / kCatalogFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir / "dks.cfg", std::ios::binary) << SettingsFileText(p.settings);
    std::ofstream(dir / "devices.cfg") << "MOUSE = off\n";
  }
  bench::PtyProgram pty;
  const std::string program = std::string(KX_BINARY_DIR) + "/katalox";
  if (const std::string error = bench::Start(pty, program, {"/m"}, dir, "PRESS ANY KEY");
      !error.empty()) {
    bench::Stop(pty, "");
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string down = "\x1b[B";
  bench::Send(pty, " ");
  bench::Drain(pty, 300, 3000);
  bench::Send(pty, "e");
  bench::Drain(pty, 300, 3000);
  if (pty.output.find("TAGGED FILES") == std::string::npos) {
    bench::Stop(pty, "");
    state.SkipWithError("the browse list did not open");
    return;
  }
  if (scroll) {
    for (int i = 1; i < 10; ++i) bench::Send(pty, down);
    bench::Drain(pty, 300, 3000);
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (!scroll) {
      bench::Send(pty, "\x1b[H");
      bench::Drain(pty, 100, 2000);
    }
    bench::Send(pty, down);
    bytes += bench::Drain(pty, 100, 2000);
  }
  bench::Stop(pty, "");
  const int rows = scroll ? 10 : 2;
  const auto per_key = benchmark::Counter::kAvgIterations;
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), per_key);
  state.counters["rows_changed"] = rows;
  state.counters["row_cell_bytes"] = rows * kListWidth;
}
BENCHMARK(BM_BrowseBytesForDown)
    ->ArgName("scroll")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// What the presenter takes to turn one browse step into the bytes for xterm-256color: the
// frame after a Down inside the page, and after one on the last row, which scrolls the page.
// Counter: the bytes each frame makes.
void BM_PresentBrowseStep(benchmark::State& state) {
  const bool scroll = state.range(0) != 0;
  Headless h(kEntries);
  BrowseScreen& b = h.b;
  auto& m = h.p.m();
  const int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  platform::terminal::TerminalStrings strings;
  if (platform::terminal::LoadTerminfo("xterm-256color", fd))
    strings = platform::terminal::ReadTerminalStrings();
  platform::terminal::UnloadTerminfo();
  close(fd);
  if (strings.cup.empty()) {
    state.SkipWithError("no terminfo entry for xterm-256color");
    return;
  }
  platform::terminal::PresenterState s;
  platform::terminal::InitPresenter(s, std::move(strings), platform::terminal::Utf8Glyphs(),
                                    platform::Palette::Terminal);
  s.terminal_rows = 25;
  s.terminal_cols = 80;
  platform::Frame frame;
  frame.video = &m.video;
  std::string out;
  const auto place = [&] {
    RebuildPage(b, 1);
    for (int i = 1; scroll && i < PageRows(b); ++i) CursorDown(b);
    platform::terminal::PresentFrame(s, frame, out);
  };
  DrawBrowsePage(b, 1);
  place();
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!scroll || b.state.CurrentIndex >= b.catalog.EntryCount()) place();
    if (!scroll) {
      RebuildPage(b, 1);
      platform::terminal::PresentFrame(s, frame, out);
    }
    CursorDown(b);
    out.clear();
    state.ResumeTiming();
    platform::terminal::PresentFrame(s, frame, out);
    bytes += out.size();
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PresentBrowseStep)->ArgName("scroll")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace katalox
