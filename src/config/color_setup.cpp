#include "config/color_setup.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "common/ascii_case.h"
#include "config/settings_load_save.h"
#include "devices/screen_writer.h"
#include "platform/mouse_driver.h"
#include "platform/text_layer.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/input.h"
#include "screen/key_codes.h"
#include "screen/screen_services.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

struct SampleLine {
  std::string_view text;
  std::uint8_t ColorScheme::*member;
  std::uint8_t row;
  char increase;  // the key that adds one
  char decrease;  // its shifted key, which takes one away
};

constexpr std::array<SampleLine, 8> kSamples = {{
    {"1: EDIT NORMAL             ", &ColorScheme::EditNormal, 6, '1', '!'},
    {"2: EDIT HIGHLIGHT TAGGED   ", &ColorScheme::EditHighlightTagged, 7, '2', '@'},
    {"3: EDIT HIGHLIGHTED        ", &ColorScheme::EditHighlighted, 8, '3', '#'},
    {"4: EDIT TAGGED             ", &ColorScheme::EditTagged, 9, '4', '$'},
    {"5: EDIT STATUS             ", &ColorScheme::EditStatus, 10, '5', '%'},
    {"6: FILES NORMAL COLOR      ", &ColorScheme::FilesNormal, 12, '6', '^'},
    {"7: FILES HIGHLIGHT COLOR   ", &ColorScheme::FilesHighlight, 13, '7', '&'},
    {"8: FILES TAGGED COLOR      ", &ColorScheme::FilesTagged, 14, '8', '*'},
}};

constexpr std::uint8_t kTextColumn = 16;
constexpr std::uint8_t kHintAttr = Attr(kYellow, kBlack);
constexpr std::uint8_t kAnswerAttr = Attr(kWhite, kBlack);
constexpr std::array<std::string_view, 3> kHints = {
    "PRESS THE NUMBER OF THE LINE TO INCREASE COLOR.",
    "PRESS THE NUMBER + SHIFT TO DECREASE COLOR.", "PRESS ESCAPE WHEN DONE."};
constexpr std::uint8_t kFirstHintRow = 18;
constexpr std::array<std::string_view, 2> kAnswers = {" S TO SAVE       | R TO RESTORE ",
                                                      " ESCAPE TO ABORT | D for DEFAULT"};
constexpr std::uint8_t kFirstAnswerRow = 21;

// The pointer stays over the sample lines and the row below them: columns 16 to 42, rows 6
// to 15.
constexpr std::uint16_t kMinX = 122, kMaxX = 328, kMinY = 40, kMaxY = 112;
constexpr int kRedrawRow = 15;

constexpr BoxStyle kColorBox{Attr(kBlue, kLightGray), Attr(kYellow, kBlack)};

bool RedrawOnly(std::uint8_t key) {
  return key == '9' || key == '0' || key == '(' || key == ')';
}

// Adds or takes one for a line's key; false when the key belongs to no line.
bool StepColor(ColorScheme& work, std::uint8_t key) {
  for (const SampleLine& s : kSamples) {
    std::uint8_t& color = work.*s.member;
    if (key == s.increase) {
      color = static_cast<std::uint8_t>(color + 1);
      return true;
    }
    if (key == s.decrease) {
      color = static_cast<std::uint8_t>(color - 1);
      return true;
    }
  }
  return false;
}

bool Accepted(std::uint8_t key) {
  if (key == kEscape || RedrawOnly(key)) return true;
  ColorScheme scratch;
  return StepColor(scratch, key);
}

// What a click released on a screen row stands for; 0 for a row that does nothing.
std::uint8_t RowKey(int row, bool left) {
  if (row == kRedrawRow) return left ? '9' : '(';
  for (const SampleLine& s : kSamples) {
    if (s.row == row) return static_cast<std::uint8_t>(left ? s.increase : s.decrease);
  }
  return 0;
}

void Draw(ScreenServices& ui, const ColorScheme& work) {
  platform::Machine& m = ui.m();
  platform::ClearWindow(m);
  for (const SampleLine& s : kSamples) ScreenWriteAt(m, s.row, kTextColumn, work.*s.member, s.text);
  for (std::size_t i = 0; i < kHints.size(); ++i) {
    ScreenWriteAt(m, static_cast<std::uint8_t>(kFirstHintRow + i), kTextColumn, kHintAttr,
                  kHints[i]);
  }
}

// A click, taken at its release, by the row under the pointer; the other button pressed
// while one is held makes it Escape, as on the configure screen.  0 for a row of no use.
std::uint8_t ClickKey(ScreenServices& ui, Input in) {
  if (OtherButtonJoined(ui, in)) return kEscape;
  return RowKey(in.Row(), in.button == kLeftButton);
}

// Waits for a key or click that the editing acts on; the rest are passed over in silence.
// The pointer shows while it waits and is hidden again before the screen is redrawn.
std::uint8_t WaitColorKey(ScreenServices& ui) {
  platform::Machine& m = ui.m();
  const bool mouse = ui.mouse.MousePresent;
  if (mouse) ShowMouse(m);
  for (;;) {
    const Input in = NextInput(ui);
    const std::uint8_t key = in.IsClick() ? ClickKey(ui, in) : ToUpperAscii(in.code);
    if (key != 0 && Accepted(key)) {
      if (mouse) HideMouse(m);
      return key;
    }
  }
}

}  // namespace

ColorScheme EditColors(ScreenServices& ui, const Settings& settings) {
  ColorScheme work = settings.Colors;
  for (;;) {
    Draw(ui, work);
    const std::uint8_t key = WaitColorKey(ui);
    if (key == kEscape) return work;
    StepColor(work, key);
  }
}

void AskSaveColors(ScreenServices& ui, Settings& settings, ColorScheme& work) {
  platform::Machine& m = ui.m();
  for (std::size_t i = 0; i < kAnswers.size(); ++i) {
    ScreenWriteAt(m, static_cast<std::uint8_t>(kFirstAnswerRow + i), kTextColumn, kAnswerAttr,
                  kAnswers[i]);
  }
  if (ui.mouse.MousePresent) ShowMouse(m);
  WaitKey(ui);
  if (ui.mouse.MousePresent) HideMouse(m);
  ColorScheme& colors = settings.Colors;
  switch (ui.boxes.LastKey) {
    case 'S':
      colors = work;
      WriteSettingsFile(ui, settings, false);
      break;
    case 'D':
      colors = ColorScheme{};
      WriteSettingsFile(ui, settings, false);
      break;
    case 'R':
      work = colors;
      break;
    default:
      break;
  }
}

void RunColorSetup(ScreenServices& ui, Settings& settings) {
  platform::Machine& m = ui.m();
  const bool mouse = ui.mouse.MousePresent;
  // The configure screen has hidden the pointer already: one more hide here would keep it
  // hidden through the editing, since the driver counts hides.
  if (mouse) {
    SetMouseXRange(m, kMaxX, kMinX);
    SetMouseYRange(m, kMaxY, kMinY);
  }
  OpenBox(ui, 15, 5, 65, 23, "", kColorBox);
  ColorScheme work = EditColors(ui, settings);
  AskSaveColors(ui, settings, work);
  CloseBox(ui);
}

}  // namespace katalox
