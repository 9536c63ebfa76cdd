/*
 * Reduces the arguments to one request and acts on it: help and version are printed and end the
 * run, while a conversion goes on to RunConversion, whose result becomes the exit status.
 */
#include "converters/converter_command.h"

#include "common/version.h"

namespace katalox::converters {

ConverterRequest ReadConverterArguments(const std::vector<std::string>& args) {
  // The earlier switch wins: "--version --help" prints the version. No arguments at all means
  // Convert.
  for (const std::string& arg : args) {
    if (arg == "--help") return ConverterRequest::Help;
    if (arg == "--version") return ConverterRequest::Version;
  }
  return ConverterRequest::Convert;
}

int RunConverterCommand(const Conversion& conversion, const std::vector<std::string>& args,
                        const std::filesystem::path& dir, const Console& console) {
  switch (ReadConverterArguments(args)) {
    case ConverterRequest::Help:
      console.out << conversion.help << std::flush;
      return kExitAnswered;
    case ConverterRequest::Version:
      console.out << conversion.program << ' ' << kVersion << '\n' << std::flush;
      return kExitAnswered;
    case ConverterRequest::Convert:
      break;
  }
  return RunConversion(conversion, dir, console);
}

}  // namespace katalox::converters
