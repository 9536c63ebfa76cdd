// Speed of the column reports: the one-column report of a full catalogue (200 pages), to a
// file and into a PDF.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "catalog/catalog_ops.h"
#include "config/start_up_settings.h"
#include "devices/mouse_state.h"
#include "devices/screen_writer.h"
#include "frame/program.h"
#include "platform/headless_device.h"
#include "printing/column_reports.h"
#include "screen/box_stack.h"

namespace katalox {
namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 10000;

// From the confirmation to the last byte in the file, the page header typed: 10000 lines,
// each passed on to LPT1 by a write of its own.  LPT1 is the value given; what the report
// left in the program directory is counted in bytes.
void OneColumnReport(benchmark::State& state, const std::string& lpt1, const char* folder) {
  std::string pattern = (fs::temp_directory_path() / "katalox-bench-XXXXXX").string();
  const fs::path dir = ::mkdtemp(pattern.data());
  platform::DeviceConfig config;
  config.lpt1 = lpt1;
  auto device = std::make_unique<platform::HeadlessDevice>(25, false);
  platform::HeadlessDevice& dev = *device;
  Program p;
  p.ui.machine = platform::MakeMachine(std::move(device), dir, config);
  InitMouse(p.m(), p.ui.mouse);
  InitScreenWriter(p.m(), p.ui.writer);
  SetStartUpSettings(p.settings, p.catalog);
  for (int i = 1; i <= kEntries; ++i) {
    CatalogEntry e;
    e.DiskNumber = static_cast<std::int16_t>(1 + i / 25);
    e.Listing = "FILE" + std::to_string(i % 1000) + "    .TXT    1024  01/05/92   1:07p";
    e.Comment = "a comment of some length for file " + std::to_string(i);
    AppendEntry(p.catalog, e);
  }
  PrintScreen s{p.ui, p.catalog, p.settings};
  const fs::path out = dir / folder;
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    if (lpt1.rfind("pdf ", 0) == 0) fs::create_directory(out);
    dev.Key("Enter");
    ConfirmPrint(s, kOneColumnReport.Sample);
    dev.Type("MY DISKS");
    dev.Key("Enter");
    state.ResumeTiming();
    PrintReport(s, kOneColumnReport);
    state.PauseTiming();
    CloseBox(p.ui);
    CloseBox(p.ui);
    bytes = 0;
    if (fs::is_directory(out)) {
      for (const auto& e : fs::directory_iterator(out)) bytes += fs::file_size(e.path());
    } else if (fs::exists(out)) {
      bytes = fs::file_size(out);
    }
    if (bytes == 0) state.SkipWithError("the report was not printed");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kEntries);
  state.counters["bytes"] = static_cast<double>(bytes);
  fs::remove_all(dir);
}

void BM_OneColumnReportToAFile(benchmark::State& state) {
  OneColumnReport(state, "report.prn", "report.prn");
}
BENCHMARK(BM_OneColumnReportToAFile)->Unit(benchmark::kMillisecond);

// The same report drawn into one PDF of 200 letter pages.
void BM_OneColumnReportToAPdf(benchmark::State& state) {
  OneColumnReport(state, "pdf reports", "reports");
}
BENCHMARK(BM_OneColumnReportToAPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace katalox
