/*
 * Brings up a machine over the terminal and hands it to a body. The device configuration is loaded
 * first, then the optional hook runs, and a failure in either returns at once with its own status.
 * Only after both succeed are the device and machine made; from there the outcome is merely noted
 * in locals, and the printing is left until the try block has been left.
 */
#include "platform/terminal/terminal_session.h"

#include <unistd.h>

#include <string>
#include <utility>

#include "platform/device_config.h"
#include "platform/exit_status.h"
#include "platform/program_exit.h"
#include "platform/terminal/terminal_device.h"
#include "platform/write_all.h"

namespace katalox::platform {

int RunOnTerminal(const std::filesystem::path& dir,
                  const std::function<void(const std::filesystem::path&)>& before_screen,
                  const std::function<int(std::unique_ptr<Machine>)>& body) {
  DeviceConfig config;
  try {
    config = LoadDeviceConfig(dir);
  } catch (const DeviceConfigError& e) {
    WriteAll(STDERR_FILENO, e.Message() + '\n');
    return kExitBadDeviceFile;
  }
  try {
    // Calling an empty std::function would throw std::bad_function_call, so the hook may be left
    // out.
    if (before_screen) before_screen(dir);
  } catch (const ProgramExit& e) {
    if (!e.message.empty()) WriteAll(STDERR_FILENO, e.message + '\n');
    return e.status;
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
    status = kExitNoTerminal;
    error = e.what();
  } catch (const std::exception& e) {
    // Handlers are tried in order, so this general one has to stay last.
    status = kExitInternalError;
    error = std::string("katalox: internal error: ") + e.what();
  }
  if (!message.empty()) WriteAll(STDOUT_FILENO, message + '\n');
  if (!error.empty()) WriteAll(STDERR_FILENO, error + '\n');
  return status;
}

}  // namespace katalox::platform
