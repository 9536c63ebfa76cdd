/*
 * Describes one conversion, from 43-byte records to 100-byte catalogue entries, and hands it with
 * the arguments to RunConverterCommand. The shared run calls WidenRecord once for each whole
 * record, so nothing here opens files or keeps state between records.
 */
#include "converters/convert100.h"

#include "catalog/catalog_entry.h"
#include "converters/converter_command.h"
#include "converters/short_record.h"

namespace katalox::converters {
namespace {

// Marks an entry whose diskette label was never read, as typed-in entries are marked.
constexpr std::string_view kNoLabel = "***VQM***";

// Both spans must be at least as long as the sizes taken by first; the record sizes in the
// Conversion below guarantee it, as the run allocates its buffers from them. Three records, 129
// bytes, thus become 300 bytes.
void WidenRecord(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  CatalogEntry entry = EntryFromShortRecord(in.first<kShortRecordSize>());
  // Set after decoding, because the short record supplies only the disk number and the listing.
  entry.VolumeLabel = kNoLabel;
  EntryToBytes(entry, out.first<kEntrySize>());
}

constexpr std::string_view kHelp =
    "Usage: convert100\n"
    "       convert100 --help | --version\n"
    "\n"
    "Brings a catalogue of 43-byte records, NEWkx.dbs as convert43 writes it, to the\n"
    "catalogue VQMkx.dbs that katalox reads: reads NEWkx.dbs in the current\n"
    "directory and writes one 100-byte entry for each record, in the same order,\n"
    "with the record's disk number and listing, an empty comment and the volume\n"
    "label ***VQM***, which marks an entry whose diskette label was never read;\n"
    "then says how many records it converted.  An existing VQMkx.dbs is replaced\n"
    "without a question.  File names are found without regard to case, so the\n"
    "newkx.dbs of convert43 is read; any other argument is ignored.\n"
    "\n"
    "Files, in the current directory:\n"
    "  NEWkx.dbs   read\n"
    "  VQMkx.dbs   written\n"
    "\n"
    "Exit status:\n"
    "  0  the records were converted\n"
    "  1  NEWkx.dbs is missing or cannot be read, or VQMkx.dbs cannot be created or\n"
    "     is in use by a running katalox: nothing was converted\n"
    "  2  a read failed or NEWkx.dbs ends in a partial record (VQMkx.dbs then holds\n"
    "     the records before it), or a write failed (an earlier VQMkx.dbs is left\n"
    "     as it was)\n";

}  // namespace

int RunConvert100(const std::vector<std::string>& args, const std::filesystem::path& dir,
                  const Console& console) {
  // The two sizes must stay in step with WidenRecord. output_is_catalogue makes the run take the
  // catalogue's lock before it opens the output, and hold it until the new file is in place.
  const Conversion conversion{
      .program = "convert100",
      .input_name = "NEWkx.dbs",
      .input_record_size = kShortRecordSize,
      .missing_input_line = "file error! make sure NEWkx.dbf is in this directory",
      .output_name = "VQMkx.dbs",
      .output_record_size = kEntrySize,
      .cannot_create_line = "file error! can not open VQMkx.dbs",
      .convert = WidenRecord,
      .output_is_catalogue = true,
      .help = kHelp,
  };
  return RunConverterCommand(conversion, args, dir, console);
}

}  // namespace katalox::converters
