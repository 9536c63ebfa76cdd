// Speed and size of the PDF printer: the one-column report of a full catalogue, 10000
// entries on 200 pages, drawn into a PDF file in a folder.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/headless_device.h"
#include "platform/printer.h"
#include "platform/printer/pdf_printer.h"

namespace katalox {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr int kEntries = 10000;
constexpr int kPerPage = 50;

// The report's lines as its printer sends them: one write per line, its codes apart.
std::vector<std::string> ReportWrites() {
  std::vector<std::string> writes{"\x1b@"};
  // 10000 / 50 makes 200 pages, so page 1 takes entries 1 to 50 and page 200 takes 9951 to 10000.
  const int pages = kEntries / kPerPage;
  for (int p = 1; p <= pages; ++p) {
    writes.push_back(" DISK DATA REPORT PAGE " + std::to_string(p) + " of " +
                     std::to_string(pages) + "\r\n");
    writes.push_back("\r\n");
    writes.push_back("ALL MY DISKETTES\r\n");
    writes.push_back("\r\n");
    writes.push_back("DISK FILENAME.EXT    SIZE      DATE  COMMENTS   \r\n");
    writes.push_back("\r\n");
    for (int e = (p - 1) * kPerPage + 1; e <= p * kPerPage; ++e) {
      char line[120];
      // Entry 1 gives disk 0001, F0001, size 37 and date 02/02/81; the line depends on e alone, so
      // each run prints the same report.
      std::snprintf(line, sizeof line,
                    "%04d F%04d    TXT  %7d  %02d/%02d/%02d  the comment of entry %-5d      \r\n",
                    e % 400, e, e * 37 % 2000000, 1 + e % 12, 1 + e % 28, 80 + e % 20, e);
      writes.push_back(line);
    }
    writes.push_back("\f");
  }
  writes.push_back("\x1b@");
  return writes;
}

// Builds the writes once, ahead of the loop, so that the clock covers the print job and not the
// formatting of its text.
void BM_PdfReportOf10000Entries(benchmark::State& state) {
  const std::vector<std::string> writes = ReportWrites();
  // mkdtemp writes the name it chose over the X's, so it needs a string it can change.
  std::string pattern = (fs::temp_directory_path() / "katalox-bench-XXXXXX").string();
  const fs::path dir = ::mkdtemp(pattern.data());
  auto m = platform::MakeMachine(std::make_unique<platform::HeadlessDevice>(), dir);
  // The split literals keep B, 1 and 0, which are hex digits, from being read as part of the \x1b
  // escape before them; the s suffix keeps the zero byte, where a plain C string would end.
  const platform::PrinterCodes codes{
      "\x1b"
      "B\x03",
      "\x1b@",
      "\x1bS\0"s,
      "\x1bT",
      "\x1b"
      "1",
      "\x1b"
      "0"};
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    // Emptying the folder and making the printer stay off the clock, and each run starts without
    // the file of the run before.
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directory(dir);
    m->printer = platform::MakePdfFolderPrinter(dir, platform::Paper::Letter);
    state.ResumeTiming();
    platform::PrintJob job(*m, codes);
    for (const std::string& w : writes) job.Write(w);
    if (!job.End()) state.SkipWithError("the PDF was not written");
    state.PauseTiming();
    // With one file in the folder, bytes is its size; the counter shows the last run's.
    for (const auto& e : fs::directory_iterator(dir)) bytes = fs::file_size(e.path());
    state.ResumeTiming();
  }
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
  fs::remove_all(dir);
}
BENCHMARK(BM_PdfReportOf10000Entries)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace katalox
