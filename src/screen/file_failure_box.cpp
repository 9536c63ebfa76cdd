/*
 * Beeps, opens a box at fixed columns moved down by the layout's BoxShift, writes headline and
 * reason into it, and closes it once WaitKey returns.
 */
#include "screen/file_failure_box.h"

#include <string>

#include "platform/text_layer.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/screen_services.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {
constexpr int kLeft = 8, kRight = 73, kTop = 9, kBottom = 15;
// Columns between the two frame columns: 73 - 8 - 1 = 64.
constexpr std::size_t kInner = kRight - kLeft - 1;
}  // namespace

void ShowFileFailure(ScreenServices& ui, std::string_view headline,
                     const platform::FileStatus& status) {
  platform::Machine& m = ui.m();
  const int shift = ui.layout.BoxShift;
  Beep(ui);
  OpenBox(ui, kLeft, kTop + shift, kRight, kBottom + shift, "", kFailureBox);
  platform::SetTextAttr(m, kFailureBox.frame);
  platform::ClearWindow(m);
  std::string reason = " " + status.Describe();
  // One column stays free: the reason is cut to 63 characters with its leading blank, the headline
  // to 62 plus its own blank.
  if (reason.size() > kInner - 1) reason.resize(kInner - 1);
  platform::GoToXY(m, 1, 2);
  platform::WriteText(m, " " + std::string(headline.substr(0, kInner - 2)));
  platform::GoToXY(m, 1, 3);
  platform::WriteText(m, reason);
  platform::GoToXY(m, 1, 5);
  platform::WriteText(m, " PRESS ANY KEY");
  WaitKey(ui);
  CloseBox(ui);
}

}  // namespace katalox
