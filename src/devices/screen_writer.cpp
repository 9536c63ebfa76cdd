#include "devices/screen_writer.h"

#include "platform/text_layer.h"

namespace katalox {

void InitScreenWriter(platform::Machine& m, ScreenWriterState& s) {
  s.StartMode = platform::BiosVideoMode(m);
  s.VideoSegment = s.StartMode == 7 ? 0xB000 : 0xB800;
  // Retrace waits only kept a CGA from showing snow; a terminal shows none, so cells are
  // always stored at once.
  s.SnowWait = false;
}

void ScreenWriteAt(platform::Machine& m, std::uint8_t row, std::uint8_t column,
                   std::uint8_t attribute, std::string_view text) {
  // The offset comes from 8-bit row and column arithmetic; from there the cells simply follow
  // one another in memory, running on into the next row.
  const int start = static_cast<std::uint8_t>(row - 1) * platform::kColumns +
                    static_cast<std::uint8_t>(column - 1);
  const int end = m.video.rows * platform::kColumns;
  int cell = start;
  for (char c : text) {
    if (cell >= end) break;  // past the end of video memory: nothing there to write
    m.video.bytes[cell * 2] = static_cast<std::uint8_t>(c);
    m.video.bytes[cell * 2 + 1] = attribute;
    ++cell;
  }
}

void SetBrightBackground(platform::Machine& m, bool bright) {
  platform::SetBlinkOrBright(m, bright);
}

}  // namespace katalox
