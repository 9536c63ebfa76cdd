/*
 * Builds a machine around a device, with its starting screen, text window and mouse state, and
 * hands that state to the device as frames. Both ways of presenting share last_present_ms, so a
 * direct Present also delays the next throttled one.
 */
#include "platform/machine.h"

#include <utility>

#include "platform/files.h"
#include "platform/text_layer.h"

namespace katalox::platform {

namespace {

constexpr std::int64_t kPresentIntervalMs = 20;

}  // namespace

std::unique_ptr<Machine> MakeMachine(std::unique_ptr<Device> device, std::filesystem::path dir,
                                     DeviceConfig config) {
  IgnoreFileSizeSignal();
  auto m = std::make_unique<Machine>();
  m->device = std::move(device);
  m->dir = std::move(dir);
  m->config = std::move(config);
  m->video.rows = 25;
  m->video.mode = 3;
  // A freshly started PC shows a blank light-grey-on-black screen.
  for (int i = 0; i < kColumns * kMaxRows; ++i) {
    m->video.bytes[2 * i] = ' ';
    m->video.bytes[2 * i + 1] = 0x07;
  }
  m->text = TextState{};
  m->text.max_row = m->video.rows - 1;
  m->text.check_snow = IdentifyAdapter(*m) == 2;  // the run time sets it for a CGA
  MouseDriver& mouse = m->mouse;
  mouse.installed = m->config.mouse && m->device->MouseAvailable();
  mouse.x = 320;
  // In whole cells of 8: 25 rows give 12 * 8 = 96, and max_y 199.
  mouse.y = (m->video.rows / 2) * 8;
  mouse.max_y = m->video.rows * 8 - 1;
  return m;
}

void Present(Machine& m) {
  Frame frame;
  frame.video = &m.video;
  // The cursor counts from 1 within the window: min_col 10 and cursor_x 1 give column 10.
  frame.cursor_col = m.text.min_col + m.text.cursor_x - 1;
  frame.cursor_row = m.text.min_row + m.text.cursor_y - 1;
  frame.cursor_visible = m.video.cursor_visible;
  frame.pointer_visible = m.mouse.installed && m.mouse.show_counter == 0;
  frame.pointer_col = m.mouse.x / 8;
  frame.pointer_row = m.mouse.y / 8;
  m.device->Present(frame);
  m.last_present_ms = m.device->NowMs();
}

// A call that comes too early draws nothing and queues nothing; the change shows at a later
// present.
void PresentThrottled(Machine& m) {
  if (m.device->NowMs() - m.last_present_ms >= kPresentIntervalMs) Present(m);
}

}  // namespace katalox::platform
