#include "platform/terminal/terminal_session.h"

#include <iostream>
#include <string>
#include <utility>

#include "platform/device_config.h"
#include "platform/program_exit.h"
#include "platform/terminal/terminal_device.h"

namespace katalox::platform {
namespace {

constexpr int kBadDeviceFileStatus = 2;
constexpr int kInternalErrorStatus = 70;  // EX_SOFTWARE

}  // namespace

int RunOnTerminal(const std::filesystem::path& dir,
                  const std::function<int(std::unique_ptr<Machine>)>& body) {
  DeviceConfig config;
  try {
    config = LoadDeviceConfig(dir);
  } catch (const DeviceConfigError& e) {
    std::cerr << e.Message() << '\n';
    return kBadDeviceFileStatus;
  }

  int status = 0;
  std::string message;
  std::string error;
  try {
    auto device = std::make_unique<terminal::TerminalDevice>(config);
    // The machine, and with it the device, is gone by the time body has returned or thrown:
    // the terminal is back before anything below is printed.
    status = body(MakeMachine(std::move(device), dir, std::move(config)));
  } catch (const ProgramExit& e) {
    status = e.status;
    message = e.message;
  } catch (const terminal::TerminalUnavailable& e) {
    status = 1;
    error = e.what();
  } catch (const std::exception& e) {
    status = kInternalErrorStatus;
    error = std::string("katalox: internal error: ") + e.what();
  }
  if (!message.empty()) std::cout << message << std::endl;
  if (!error.empty()) std::cerr << error << std::endl;
  return status;
}

}  // namespace katalox::platform
