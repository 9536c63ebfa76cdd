#pragma once
// Turns the bytes a terminal sends into PC keyboard codes and mouse events.  Pure: the
// terminal face feeds it bytes and tells it when the wait for more has run out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"
#include "platform/terminal/mouse_reports.h"

namespace katalox::platform::terminal {

// One key string of the terminal (from its terminfo entry) and the PC code it gives: an
// extended key gives 0 and then the code.
struct KeyBinding {
  std::string sequence;
  std::uint8_t code = 0;
  bool extended = true;
};

// Terminfo capability names of the keys the PC keyboard has.
struct KeyCapability {
  const char* name;
  std::uint8_t code;
  bool extended;
};
std::vector<KeyCapability> TerminfoKeyCapabilities();

struct KeyDecoder {
  std::vector<KeyBinding> bindings;  // checked before the built-in sequences
  int rows = 25;                     // mouse rows are clamped to the layout
  std::string pending;               // an unfinished escape sequence or UTF-8 character
  bool discard = false;              // read the unfinished thing to its end, then drop it
  MouseButtons buttons;
};

enum class DecoderWait {
  None,      // nothing unfinished
  Escape,    // a lone ESC so far: Escape itself unless more follows at once
  Sequence,  // inside a sequence or character: give the rest a moment to arrive
};

void DecodeByte(KeyDecoder& d, std::uint8_t byte, std::vector<InputEvent>& out);
void DecodeBytes(KeyDecoder& d, std::string_view bytes, std::vector<InputEvent>& out);
// The wait for more bytes has run out: a lone ESC is Escape, anything else unfinished is dropped.
void DecodePause(KeyDecoder& d, std::vector<InputEvent>& out);
DecoderWait Waiting(const KeyDecoder& d);

}  // namespace katalox::platform::terminal
