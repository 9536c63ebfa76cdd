#include "converters/convert43.h"

#include "converters/conversion.h"
#include "converters/short_record.h"

namespace katalox::converters {
namespace {

// The old record opens with the short record's layout; its listing may run longer than 40
// characters, and whatever follows the first 43 bytes is not kept.
void ShortenRecord(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  ShortRecordFromEntry(EntryFromShortRecord(in.first<kShortRecordSize>()),
                       out.first<kShortRecordSize>());
}

}  // namespace

int RunConvert43(const std::filesystem::path& dir, std::ostream& out, std::ostream& err,
                 bool out_is_terminal) {
  const Conversion conversion{
      .program = "convert43",
      .input_name = "kx.dbs",
      .input_record_size = kOldRecordSize,
      .missing_input_line = "file error! make sure kx.dbf is in this directory",
      .output_name = "newkx.dbs",
      .output_record_size = kShortRecordSize,
      .cannot_create_line = "file error! can not open newkx.dbs",
      .convert = ShortenRecord,
  };
  return RunConversion(conversion, dir, Console{out, err, out_is_terminal});
}

}  // namespace katalox::converters
