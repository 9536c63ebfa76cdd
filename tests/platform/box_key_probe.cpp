// A small program on the box stack, run on the real terminal by the tmux tests and the
// terminal benchmarks: two boxes, and in the top one the PC code of every key or click that
// WaitKey reads.  Q ends it.

#include <memory>
#include <string>
#include <utility>

#include "devices/mouse_state.h"
#include "devices/screen_writer.h"
#include "devices/text_windows.h"
#include "frame/program.h"
#include "platform/terminal/terminal_session.h"
#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/cursor.h"
#include "screen/wait_key.h"

namespace {

using katalox::Program;

constexpr std::uint8_t kBeneathFrame = 0x2F;  // white on green
constexpr std::uint8_t kKeysTitle = 0x1E;     // yellow on blue
constexpr std::uint8_t kKeysFrame = 0x1F;     // white on blue

// Writes text on a row of the top box and blanks the rest of that row.
void ShowLine(Program& p, int row, std::string text) {
  const katalox::platform::TextState& t = p.m().text;
  const auto width = static_cast<std::size_t>(t.max_col - t.min_col + 1);
  text.resize(width, ' ');
  katalox::platform::GoToXY(p.m(), 1, row);
  katalox::platform::SetTextAttr(p.m(), kKeysFrame);
  katalox::platform::WriteGlyphs(p.m(), text);
}

// The codes read so far, the oldest dropped once they no longer fit the row.
void ShowHistory(Program& p, std::string& history, int code) {
  history += " " + std::to_string(code);
  const katalox::platform::TextState& t = p.m().text;
  const auto room = static_cast<std::size_t>(t.max_col - t.min_col + 1) - 5;
  while (history.size() > room) history.erase(0, history.find(' ', 1));
  ShowLine(p, 3, "Keys:" + history);
}

int Run(std::unique_ptr<katalox::platform::Machine> machine) {
  Program p;
  p.ui.machine = std::move(machine);
  katalox::InitMouse(p.m(), p.ui.mouse);
  katalox::InitScreenWriter(p.m(), p.ui.writer);
  katalox::CursorOff(p.ui);

  katalox::OpenBox(p.ui, 3, 2, 50, 12, "Beneath", 0x2E, kBeneathFrame);
  katalox::FillWindow(p.m(), ' ', kBeneathFrame);
  katalox::OpenBox(p.ui, 20, 6, 70, 16, "Keys", kKeysTitle, kKeysFrame);
  katalox::FillWindow(p.m(), ' ', kKeysFrame);
  ShowLine(p, 1, "Last key: none");
  ShowLine(p, 5, "Press keys or click; Q ends.");

  std::string history;
  while (true) {
    katalox::WaitKey(p.ui);
    const int code = p.ui.boxes.LastKey;
    if (code == 'Q') break;
    ShowLine(p, 1, "Last key: " + std::to_string(code));
    ShowHistory(p, history, code);
  }
  while (p.ui.boxes.BoxDepth > 0) katalox::CloseBox(p.ui);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return katalox::platform::RunOnTerminal(argc > 1 ? argv[1] : ".", nullptr, Run);
}
