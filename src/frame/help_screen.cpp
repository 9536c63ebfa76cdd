#include "frame/help_screen.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/help_colors.h"
#include "screen/input.h"
#include "screen/screen_services.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

struct HelpLine {
  bool heading;
  std::string_view text;
};

// Rows 2 to 15 of the box's inside; row 1 stays empty.
constexpr std::array<HelpLine, 14> kHelpLines = {{
    {true, "                            Add                 "},
    {false, "                  D = add files from disk.      "},
    {false, "                M = add files from keyboard.    "},
    {true, "                            Edit                "},
    {false, "              allows changing all the fields.   "},
    {true, "                           Print                "},
    {false, "             allows you to print your file list "},
    {false, "                    in 2,3 or 7 columns.        "},
    {true, "                         Configure              "},
    {false, "            any changes made will stay in effect"},
    {false, "                 when you exit via escape.      "},
    {false, "            the changes will be written to disk "},
    {false, "               if you use the Y key to exit.    "},
    {true, "          M toggles between CGA and VGA/EGA mode"},
}};

// The right button ends the help as soon as it goes down.
void WaitForMouseOrKey(ScreenServices& ui) {
  for (;;) {
    // A key is read whole, so that it cannot reach the main menu as a command.
    const Input in = PollInput(ui, {.buttons = kRightButton});
    if (in.kind != InputKind::kNone) return;
  }
}

}  // namespace

void ShowHelp(ScreenServices& ui) {
  platform::Machine& m = ui.m();
  const std::uint8_t saved = platform::TextAttr(m);
  HelpHeadingColor(ui);
  const int top = ui.layout.BoxShift + 5;
  OpenBox(ui, 10, top, 70, top + 17, "HELP", kHelpBox);
  platform::ClearWindow(m);
  platform::WriteLine(m);
  for (const HelpLine& line : kHelpLines) {
    if (line.heading) {
      HelpHeadingColor(ui);
    } else {
      HelpTextColor(ui);
    }
    platform::WriteLine(m, line.text);
  }
  if (ui.mouse.MousePresent) {
    WaitForMouseOrKey(ui);
  } else {
    WaitKey(ui);
  }
  CloseBox(ui);
  platform::SetTextAttr(m, saved);
}

}  // namespace katalox
