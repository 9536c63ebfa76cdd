#pragma once
// A converter as its process runs it: the command line read, then its help, its version or
// the conversion.

#include <filesystem>
#include <string>
#include <vector>

#include "converters/conversion.h"

namespace katalox::converters {

// --help or --version anywhere on the command line is answered, and nothing is converted:
// a converter replaces its output without a question.  Any other argument is ignored, as
// the old programs ignored them.
enum class ConverterRequest { Convert, Help, Version };
inline constexpr int kExitAnswered = 0;  // after the help or the version
ConverterRequest ReadConverterArguments(const std::vector<std::string>& args);

// args without the program's name; returns the exit status.
int RunConverterCommand(const Conversion& conversion, const std::vector<std::string>& args,
                        const std::filesystem::path& dir, const Console& console);

}  // namespace katalox::converters
