#pragma once
// dks.cfg: 27 text lines, CR LF, one setting a line; the store's file work, with no screen.

#include <filesystem>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/program_exit.h"

namespace katalox {

inline constexpr const char* kSettingsFileName = "dks.cfg";

// The 27 lines as the writer stores them.  Lines 3 to 6 are constants whatever the members
// hold: a hand-edited start path or mask lasts until the next save.
std::string SettingsFileText(const Settings& settings);

// Reads the text of the file into settings.  Lines 1 to 14 come first; the groups 15-19,
// 20-22 and 23-27 follow, each read whole or not at all; the text ends at Ctrl+Z, and what
// is missing keeps its value.  A line ends at CR LF, LF or CR.  A number line that is not a 16-bit
// decimal integer throws platform::ProgramExit naming the file and the line.
void ReadSettingsFile(Settings& settings, std::string_view text,
                      std::string_view file_name = kSettingsFileName);

// The stop for a dks.cfg that cannot be used: "<file>: line N: <problem>", with the status
// of a bad settings file.  A file that cannot be read at all is reported as its line 1.
platform::ProgramExit SettingsFileStop(std::string_view file_name, int line,
                                       std::string_view problem);

// Before the screen is taken: reads dks.cfg in dir as LoadSettings will and throws its stop
// for a file that cannot be read or used, so that the user meets it on the shell's screen.
// No file is fine: it is written with the defaults later.
void CheckSettingsFile(const std::filesystem::path& dir);

// Reads dks.cfg into settings; false when there is none.  A file that exists but cannot be
// read or used throws its stop (SettingsFileStop), so a file the user may still want is
// never overwritten; so does a directory of that name.
bool LoadSettingsFile(platform::Machine& m, Settings& settings);

// Writes dks.cfg; on failure the previous file stays whole and the status tells why.
platform::FileStatus SaveSettingsFile(platform::Machine& m, const Settings& settings);

}  // namespace katalox
