#pragma once
// The real face of the machine: the user's terminal through ncursesw.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/device.h"
#include "platform/device_config.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/presenter.h"
#include "platform/terminal/terminal_restore.h"

struct screen;  // ncurses' SCREEN

namespace katalox::platform::terminal {

// There is no terminal to run on, or it cannot be used.
class TerminalUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TerminalDevice : public Device {
 public:
  // Takes the terminal (/dev/tty, so redirected standard streams cannot get in the way);
  // throws TerminalUnavailable.
  explicit TerminalDevice(const DeviceConfig& config);
  // Gives the terminal back as it was and prints what was written to stderr meanwhile.
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  void Present(const Frame& frame) override;
  // Throws ProgramExit when the terminal is gone.
  void Poll(std::vector<InputEvent>& events, int timeout_ms, WakeFd also = {}) override;
  void Bell() override;
  void Sleep(int ms) override;
  std::int64_t NowMs() override;
  int TerminalRows() override { return start_rows_; }
  bool MouseAvailable() override { return mouse_available_; }

 private:
  void HandleResize();
  void DrainWake();
  void ReadInput(std::vector<InputEvent>& events);
  void Deliver(std::vector<InputEvent>& decoded, std::vector<InputEvent>& events);
  void DrainInput(int ms);
  [[noreturn]] void TerminalLost();
  void Release();

  std::unique_ptr<RestoreRecord> restore_;
  std::FILE* tty_ = nullptr;
  int tty_fd_ = -1;
  int wake_read_ = -1;
  int wake_write_ = -1;
  screen* screen_ = nullptr;
  KeyDecoder decoder_;
  std::int64_t pending_deadline_ = 0;
  PresenterState presenter_;
  int start_rows_ = 25;
  bool mouse_available_ = false;
  bool lost_ = false;
};

}  // namespace katalox::platform::terminal
