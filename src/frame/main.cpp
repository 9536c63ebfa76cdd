#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "collection/add_command.h"
#include "config/settings_file.h"
#include "frame/command_line.h"
#include "frame/program.h"
#include "frame/program_run.h"
#include "frame/screen_lock.h"
#include "lookup/lookup_command.h"
#include "platform/exit_status.h"
#include "platform/file_lock.h"
#include "platform/program_directory.h"
#include "platform/terminal/terminal_session.h"
#include "platform/write_all.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const katalox::CommandLine line = katalox::ParseCommandLine(args);
  switch (line.mode) {
    case katalox::CommandLine::Mode::Help:
      katalox::platform::WriteAll(STDOUT_FILENO, katalox::UsageText());
      return katalox::platform::kExitNormal;
    case katalox::CommandLine::Mode::Version:
      katalox::platform::WriteAll(STDOUT_FILENO, katalox::VersionText());
      return katalox::platform::kExitNormal;
    case katalox::CommandLine::Mode::Error:
      katalox::platform::WriteAll(STDERR_FILENO,
                                  "katalox: " + line.error + '\n' + katalox::UsageHint());
      return katalox::platform::kExitUsage;
    case katalox::CommandLine::Mode::Lookup:
      return katalox::lookup::RunLookupCommand(line.lookup, line.catalogue);
    case katalox::CommandLine::Mode::Add:
      return katalox::collection::RunAddCommand(line.add, line.catalogue);
    case katalox::CommandLine::Mode::Screen:
      break;
  }
  std::string problem;
  const auto dir = katalox::platform::ProgramDirectory(problem);
  if (!dir) {
    katalox::platform::WriteAll(STDERR_FILENO, problem + '\n');
    return katalox::platform::kExitNoCurrentDirectory;
  }
  // Held until the program ends.
  katalox::platform::FileLock lock;
  return katalox::platform::RunOnTerminal(
      *dir,
      [&lock](const std::filesystem::path& d) {
        katalox::LockScreenCatalogue(d, lock);
        katalox::CheckSettingsFile(d);
      },
      [&](std::unique_ptr<katalox::platform::Machine> machine) {
        katalox::Program p;
        p.ui.machine = std::move(machine);
        return katalox::RunKatalox(p, args);
      });
}
