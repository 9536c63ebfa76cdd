/*
 * Describes the conversion from 51-byte records to 43-byte ones and passes it to
 * RunConverterCommand. Its output is the input of convert100, so the two are run in that order.
 * ShortenRecord sees one record at a time and depends on no other.
 */
#include "converters/convert43.h"

#include "converters/converter_command.h"
#include "converters/short_record.h"

namespace katalox::converters {
namespace {

// The old record opens with the short record's layout; its listing may run longer than 40
// characters, and whatever follows the first 43 bytes is not kept.
void ShortenRecord(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  // Of the 51 bytes, 0 to 42 are decoded and the last 8 are ignored. Decoding and encoding both go
  // through the short-record functions, so the layout is not spelled out here.
  ShortRecordFromEntry(EntryFromShortRecord(in.first<kShortRecordSize>()),
                       out.first<kShortRecordSize>());
}

constexpr std::string_view kHelp =
    "Usage: convert43\n"
    "       convert43 --help | --version\n"
    "\n"
    "Brings a catalogue of the oldest release, kx.dbs with 51-byte records, to the\n"
    "43-byte records of the next: reads kx.dbs in the current directory and writes\n"
    "each record, with its disk number and its listing cut to 40 characters, to\n"
    "newkx.dbs, in the same order; then says how many records it converted.  An\n"
    "existing newkx.dbs is replaced without a question.  Run convert100 next to make\n"
    "the catalogue that katalox reads.  File names are found without regard to\n"
    "case; any other argument is ignored.\n"
    "\n"
    "Files, in the current directory:\n"
    "  kx.dbs      read\n"
    "  newkx.dbs   written\n"
    "\n"
    "Exit status:\n"
    "  0  the records were converted\n"
    "  1  kx.dbs is missing or cannot be read, or newkx.dbs cannot be created:\n"
    "     nothing was converted\n"
    "  2  a read failed or kx.dbs ends in a partial record (newkx.dbs then holds\n"
    "     the records before it), or a write failed (an earlier newkx.dbs is left\n"
    "     as it was)\n";

}  // namespace

int RunConvert43(const std::vector<std::string>& args, const std::filesystem::path& dir,
                 const Console& console) {
  // input_record_size must be the full old size although only 43 bytes are used: it sets where the
  // next record starts, at byte 51, and a smaller value would misread every record after the
  // first. output_is_catalogue stays false, so no catalogue lock is taken for this intermediate
  // file.
  const Conversion conversion{
      .program = "convert43",
      .input_name = "kx.dbs",
      .input_record_size = kOldRecordSize,
      .missing_input_line = "file error! make sure kx.dbf is in this directory",
      .output_name = "newkx.dbs",
      .output_record_size = kShortRecordSize,
      .cannot_create_line = "file error! can not open newkx.dbs",
      .convert = ShortenRecord,
      .help = kHelp,
  };
  return RunConverterCommand(conversion, args, dir, console);
}

}  // namespace katalox::converters
