/*
 * Keeps the open boxes as a linked stack in which each record owns the one beneath. OpenBox saves
 * the window state and the covered cells, and CloseBox puts them back, so boxes have to close in
 * the reverse of their opening order. The top box wears the double frame; a covered one is redrawn
 * with a single frame until it is on top again.
 */
#include "screen/box_stack.h"

#include <utility>

#include "platform/text_layer.h"
#include "screen/screen_services.h"

namespace katalox {

namespace {

constexpr std::size_t kMaxTitle = 63;

// Makes the box's outer rectangle the current window, whatever the caller did inside it.
void SelectOuterRectangle(platform::Machine& m, const BoxRecord& box) {
  platform::TextState& t = m.text;
  t.min_col = box.x1 - 1;
  t.min_row = box.y1 - 1;
  t.max_col = box.x2 - 1;
  t.max_row = box.y2 - 1;
}

}  // namespace

void OpenBox(ScreenServices& ui, int x1, int y1, int x2, int y2, std::string_view title,
             std::uint8_t title_attr, std::uint8_t frame_attr) {
  platform::Machine& m = ui.m();
  title = title.substr(0, kMaxTitle);
  // Done while the new box has covered nothing: later, this frame would be drawn across it.
  if (ui.boxes.BoxStack) RedrawTopBoxFrame(ui, false);

  auto box = std::make_unique<BoxRecord>();
  SaveWindowState(m, box->saved);
  box->title = std::string(title);
  box->TitleAttr = title_attr;
  box->FrameAttr = frame_attr;

  platform::SetWindow(m, x1, y1, x2, y2);
  // The rectangle kept is the window the box really took: a rectangle the screen layer
  // refused leaves the window as it was, and closing must restore that same area.
  const platform::TextState& t = m.text;
  box->x1 = static_cast<std::uint8_t>(t.min_col + 1);
  box->y1 = static_cast<std::uint8_t>(t.min_row + 1);
  box->x2 = static_cast<std::uint8_t>(t.max_col + 1);
  box->y2 = static_cast<std::uint8_t>(t.max_row + 1);
  m.text.cursor_x = 1;
  m.text.cursor_y = 1;

  SaveWindowCells(m, box->cells);
  DrawFrame(m, box->title, DoubleFrame, title_attr, frame_attr);

  box->link = std::move(ui.boxes.BoxStack);
  ui.boxes.BoxStack = std::move(box);
  ++ui.boxes.BoxDepth;
}

void OpenBox(ScreenServices& ui, int x1, int y1, int x2, int y2, std::string_view title,
             BoxStyle style) {
  OpenBox(ui, x1, y1, x2, y2, title, style.title, style.frame);
}

void CloseBox(ScreenServices& ui) {
  BoxStackState& s = ui.boxes;
  // A close without an open box does nothing.
  if (s.BoxDepth == 0 || !s.BoxStack) return;
  platform::Machine& m = ui.m();
  std::unique_ptr<BoxRecord> box = std::move(s.BoxStack);
  // The cells go back through the current window, so it must be the rectangle they were saved
  // from; the state follows them because it changes the window again.
  SelectOuterRectangle(m, *box);
  RestoreWindowCells(m, box->cells);
  RestoreWindowState(m, box->saved);
  s.BoxStack = std::move(box->link);
  box.reset();
  if (s.BoxStack) RedrawTopBoxFrame(ui, true);
  --s.BoxDepth;
}

void RedrawTopBoxFrame(ScreenServices& ui, bool active) {
  const BoxRecord* box = ui.boxes.BoxStack.get();
  if (box == nullptr) return;
  platform::Machine& m = ui.m();
  WindowState before;
  SaveWindowState(m, before);
  SelectOuterRectangle(m, *box);
  if (active) {
    DrawFrame(m, box->title, DoubleFrame, box->TitleAttr, box->FrameAttr);
  } else {
    // A covered box's title loses its own colour and takes the frame's.
    DrawFrame(m, box->title, SingleFrame, box->FrameAttr, box->FrameAttr);
  }
  RestoreWindowState(m, before);
}

}  // namespace katalox
