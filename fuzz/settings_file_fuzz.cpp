// Feeds arbitrary bytes to the dks.cfg reader.  A file it accepts must come out of the
// writer in a form that reads back to the same settings: whatever the line ends, no line
// of the file can hide a line end inside a setting.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/settings.h"
#include "config/settings_file.h"
#include "platform/program_exit.h"

using namespace katalox;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Settings read;
  try {
    ReadSettingsFile(read, text);
  } catch (const platform::ProgramExit& stop) {
    if (stop.status == 0 || stop.message.find("dks.cfg: line ") != 0) std::abort();
    return 0;
  }
  const std::string written = SettingsFileText(read);
  Settings again;
  ReadSettingsFile(again, written);
  if (SettingsFileText(again) != written) std::abort();
  return 0;
}
