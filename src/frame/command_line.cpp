#include "frame/command_line.h"

#include "frame/version.h"

namespace katalox {

void ReadCommandLine(FrameState& frame, const std::vector<std::string>& args) {
  frame.CgaModeOnly = false;
  frame.ForceEgaMode = false;
  if (args.empty()) return;
  const std::string& first = args.front();
  if (first == "/m" || first == "/M") frame.CgaModeOnly = true;
  if (first == "/e" || first == "/E") frame.ForceEgaMode = true;
}

InfoRequest FindInfoRequest(const std::vector<std::string>& args) {
  if (args.empty()) return InfoRequest::None;
  if (args.front() == "--help") return InfoRequest::Help;
  if (args.front() == "--version") return InfoRequest::Version;
  return InfoRequest::None;
}

std::string UsageText() {
  return "Usage: katalox [/m | /e]\n"
         "       katalox --help | --version\n"
         "\n"
         "A full-screen catalogue of the files on your diskettes and disk images.\n"
         "\n"
         "  /m, /M   keep the 25-line screen\n"
         "  /e, /E   use the 43-line screen, whatever the terminal's size\n"
         "Without a switch katalox takes 43 or 50 lines when the terminal has that many\n"
         "rows, and M on the main menu switches between that and 25 lines.\n"
         "\n"
         "Files kept in the current directory:\n"
         "  VQMkx.dbs   the catalogue\n"
         "  vqmkx.old   the catalogue as it was before the last save\n"
         "  dks.cfg     the settings (written with defaults when missing)\n"
         "\n"
         "Drive letters, printer, mouse and palette are set in devices.cfg, looked for in\n"
         "the current directory, then in $XDG_CONFIG_HOME/katalox/ (~/.config/katalox/).\n"
         "\n"
         "Exit status:\n"
         "  0    normal exit\n"
         "  1    out of memory: the catalogue file holds more than 10000 entries\n"
         "  2    the catalogue VQMkx.dbs cannot be read or created\n"
         "  3    dks.cfg cannot be read or used\n"
         "  4    devices.cfg cannot be read or used\n"
         "  5    there is no terminal, or it cannot be used\n"
         "  6    the current directory has been deleted\n"
         "  70   an internal error\n"
         "  129  the terminal went away\n";
}

std::string VersionText() {
  return std::string("katalox ") + kVersion + "\n";
}

}  // namespace katalox
