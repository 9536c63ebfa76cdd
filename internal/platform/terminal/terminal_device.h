#pragma once
// The real face of the machine: the user's terminal, described by its terminfo entry.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"
#include "platform/device_config.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/presenter.h"
#include "platform/terminal/terminal_restore.h"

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
  // The terminal may show something else (a resize, a continue after a stop): its size and
  // modes afresh.
  void TakeNewSize();
  void HandleResize();
  void DrainWake();
  // Writes to the terminal; a terminal that is gone is noted, and the next wait for input ends
  // the program, as a read would.
  void Send(std::string_view bytes);
  void ReadInput(std::vector<InputEvent>& events);
  void Deliver(std::vector<InputEvent>& decoded, std::vector<InputEvent>& events);
  void DrainInput(int ms);
  [[noreturn]] void TerminalLost();
  void Release();

  std::unique_ptr<RestoreRecord> restore_;
  int tty_fd_ = -1;
  int wake_read_ = -1;
  int wake_write_ = -1;
  bool taken_ = false;  // the terminal is the program's until Release
  KeyDecoder decoder_;
  std::vector<InputEvent> decoded_;  // what a wait has read, kept for the next wait's
  std::int64_t pending_deadline_ = 0;
  PresenterState presenter_;
  std::string out_;  // a frame's bytes, kept for the next frame's
  int start_rows_ = 25;
  bool mouse_available_ = false;
  bool lost_ = false;
};

}  // namespace katalox::platform::terminal
