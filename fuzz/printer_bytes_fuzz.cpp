// What the PDF printer's interpreter makes of any printer bytes and any code texts: every
// character lands inside its sheet, whatever the bytes and wherever the writes are cut.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/printer/dot_matrix.h"

namespace {

using katalox::platform::CellWidth;
using katalox::platform::GlyphRun;
using katalox::platform::PageGeometry;

// Takes a text of up to 15 bytes off the front of the data: its length, then its bytes.
std::string TakeCode(std::span<const std::uint8_t>& data) {
  if (data.empty()) return {};
  const std::size_t n = std::min<std::size_t>(data[0] % 16, data.size() - 1);
  std::string code(reinterpret_cast<const char*>(data.data() + 1), n);
  data = data.subspan(n + 1);
  return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::span<const std::uint8_t> data(bytes, size);
  katalox::platform::PrinterCodes codes;
  for (std::string* code : {&codes.condensed, &codes.normal, &codes.subscript_on,
                            &codes.subscript_off, &codes.spacing_7_72, &codes.spacing_1_8}) {
    *code = TakeCode(data);
  }
  const katalox::platform::Paper paper = !data.empty() && data[0] % 2 == 1
                                             ? katalox::platform::Paper::A4
                                             : katalox::platform::Paper::Letter;
  const PageGeometry g = katalox::platform::GeometryOf(paper);
  katalox::platform::DotMatrixPrinter printer(
      g, codes, [&](const katalox::platform::PrintedPage& page) {
        for (const GlyphRun& run : page.runs) {
          const double right = run.x + static_cast<double>(run.codes.size()) * CellWidth(run.pitch);
          if (run.codes.empty() || run.x < g.left - 1e-6 ||
              right > g.left + katalox::platform::kLineWidth + 1e-6 || run.line_top < 0 ||
              run.line_top + katalox::platform::kLineHeight > g.height + 1e-6) {
            __builtin_trap();
          }
        }
      });
  // The writes are cut where the data says, so that codes fall across them.
  std::size_t at = 0;
  while (at < data.size()) {
    const std::size_t n = std::min<std::size_t>(1 + data[at] % 32, data.size() - at);
    printer.Feed(data.subspan(at, n));
    at += n;
  }
  printer.Finish();
  return 0;
}
