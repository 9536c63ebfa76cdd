#include "converters/convert100.h"

#include "catalog/catalog_entry.h"
#include "converters/conversion.h"
#include "converters/short_record.h"

namespace katalox::converters {
namespace {

// Marks an entry whose diskette label was never read, as typed-in entries are marked.
constexpr std::string_view kNoLabel = "***VQM***";

void WidenRecord(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  CatalogEntry entry = EntryFromShortRecord(in.first<kShortRecordSize>());
  entry.VolumeLabel = kNoLabel;
  EntryToBytes(entry, out.first<kEntrySize>());
}

}  // namespace

int RunConvert100(const std::filesystem::path& dir, std::ostream& out, std::ostream& err,
                  bool out_is_terminal) {
  const Conversion conversion{
      .program = "convert100",
      .input_name = "NEWkx.dbs",
      .input_record_size = kShortRecordSize,
      .missing_input_line = "file error! make sure NEWkx.dbf is in this directory",
      .output_name = "VQMkx.dbs",
      .output_record_size = kEntrySize,
      .cannot_create_line = "file error! can not open VQMkx.dbs",
      .convert = WidenRecord,
  };
  return RunConversion(conversion, dir, Console{out, err, out_is_terminal});
}

}  // namespace katalox::converters
