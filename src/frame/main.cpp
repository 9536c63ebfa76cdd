#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "frame/command_line.h"
#include "frame/program_run.h"
#include "platform/terminal/terminal_session.h"
#include "screen/program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  switch (katalox::FindInfoRequest(args)) {
    case katalox::InfoRequest::Help:
      std::cout << katalox::UsageText();
      return 0;
    case katalox::InfoRequest::Version:
      std::cout << katalox::VersionText();
      return 0;
    case katalox::InfoRequest::None:
      break;
  }
  return katalox::platform::RunOnTerminal(std::filesystem::current_path(),
                                          [&](std::unique_ptr<katalox::platform::Machine> machine) {
                                            katalox::Program p;
                                            p.machine = std::move(machine);
                                            return katalox::RunKatalox(p, args);
                                          });
}
