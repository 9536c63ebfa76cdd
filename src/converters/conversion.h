#pragma once
// The run shared by the converters: one input file of fixed records turned, record by
// record in file order, into one output file that replaces any earlier one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>

namespace katalox::converters {

inline constexpr int kExitConverted = 0;
inline constexpr int kExitFileError = 1;  // after a "file error!" line
inline constexpr int kExitIoError = 2;    // after an I/O error report

struct Conversion {
  std::string_view program;  // names the I/O error report
  std::string_view input_name;
  std::size_t input_record_size;
  std::string_view missing_input_line;
  std::string_view output_name;
  std::size_t output_record_size;
  std::string_view cannot_create_line;
  void (*convert)(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);
  // The output is katalox's catalogue: written only under its one writer's lock, so that a
  // katalox running there cannot save over the converted entries, nor the conversion over
  // entries it added.
  bool output_is_catalogue = false;
  std::string_view help;  // what --help prints: what it does, its files, its exit statuses
};

struct Console {
  std::ostream& out;     // messages
  std::ostream& err;     // the I/O error report
  bool out_is_terminal;  // only a terminal is cleared
};

// Converts in dir, where file names are matched without regard to case.  An output that is
// the catalogue of a running katalox is refused like one that cannot be created.  A partial last
// record ends the run with an I/O error report, the output holding the records before it;
// a failed write leaves any earlier output as it was.  Returns the exit status.
int RunConversion(const Conversion& conversion, const std::filesystem::path& dir,
                  const Console& console);

}  // namespace katalox::converters
