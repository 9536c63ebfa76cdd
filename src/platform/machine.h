#pragma once
// The PC that katalox runs on: video memory, the run time's text layer state, the keyboard
// buffer, the mouse driver, the clock and the program directory, over one Device.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/device.h"
#include "platform/device_config.h"
#include "platform/dos_state.h"
#include "platform/printer_face.h"

namespace katalox::platform {

// The run time's text layer: one window, a cursor relative to it, one text attribute.
struct TextState {
  int min_col = 0;  // WindowMin, 0-based screen cells
  int min_row = 0;
  int max_col = 79;  // WindowMax
  int max_row = 24;
  int cursor_x = 1;  // relative to the window, from 1
  int cursor_y = 1;
  std::uint8_t attr = 0x07;
  bool check_snow = false;
  int last_mode = 3;  // the text mode last set: 3, 7 or kModeTall
};

// The classic mouse driver (INT 33h): 8 units per cell, show/hide counter, ranges.
struct MouseDriver {
  bool installed = false;  // a driver is loaded (the terminal reports the mouse)
  int x = 0;               // driver units
  int y = 0;
  int min_x = 0, max_x = 639;
  int min_y = 0, max_y = 199;
  int show_counter = -1;  // pointer visible at 0
  bool left = false, right = false, middle = false;
  std::deque<InputEvent> pending;  // reported changes not yet seen by a read, in order
  int real_col = -1;               // cell of the last reported position; -1 before any
  int real_row = -1;
  bool real_left = false, real_right = false, real_middle = false;  // buttons it reported
  // The place last reported or set lay beyond the ranges, or off the screen: the pointer is
  // only held at their edge.  A terminal's pointer can be anywhere, the classic one never was.
  bool beyond = false;
};

struct Machine {
  std::unique_ptr<Device> device;
  VideoMemory video;
  TextState text;
  std::deque<std::uint8_t> keys;  // keyboard buffer of PC bytes
  MouseDriver mouse;
  DeviceConfig config;        // devices.cfg
  std::filesystem::path dir;  // the program's current directory: all its files live here
  std::int64_t last_present_ms = -1000;
  std::int64_t last_key_look_ms = -1000;  // KeyWaitingNow last asked the device
  // Called before each step of a file operation (e.g. "write VQMkx.dbs"); a non-zero
  // result is an errno that the step then fails with.  Empty in normal runs.
  std::function<int(std::string_view step)> file_fault;
  DosState dos;  // disk transfer address
  // Stands in for LPT1 when set (the tests' headless printer); empty, each print job opens
  // the face that the LPT1 line of devices.cfg names.
  std::unique_ptr<PrinterFace> printer;
};

// Builds a machine over a device; the device decides the adapter (terminal rows) and mouse.
std::unique_ptr<Machine> MakeMachine(std::unique_ptr<Device> device, std::filesystem::path dir,
                                     DeviceConfig config = {});

// Draws the screen now (before the program waits).
void Present(Machine& m);
// Draws the screen if about 20 ms have passed since the last time (during long work).
void PresentThrottled(Machine& m);

}  // namespace katalox::platform
