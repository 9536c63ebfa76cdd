#include "printing/printer_setup.h"

#include <cstdint>
#include <optional>
#include <string>

#include "config/settings_load_save.h"
#include "platform/text_layer.h"
#include "printing/decimal_text.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/input.h"
#include "screen/key_codes.h"
#include "screen/screen_services.h"
#include "screen/scroll.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

constexpr std::uint8_t kBoxAttr = Attr(kLightGray, kLightGray);
constexpr std::size_t kCodeTextMax = 15;
constexpr int kLineInputMax = 127;

// One item's line: the prompt, the current value, the typed text and the confirmation key.
// Returns the typed text when the user confirmed it with Enter, nothing otherwise.
std::optional<std::string> AskItem(ScreenServices& ui, const char* prompt,
                                   const std::string& current) {
  platform::Machine& m = ui.m();
  platform::ClearWindow(m);
  platform::WriteLine(m, prompt);
  platform::WriteText(m, "CURRENTLY.  " + current + " : ");
  std::string typed = platform::ReadLine(m, kLineInputMax);
  if (typed.size() > kCodeTextMax) typed.resize(kCodeTextMax);
  platform::WriteText(m, "PRESS ENTER TO ACCEPT OR ANY OTHER TO ABORT!!!.");
  // Read whole, so that an extended key's scan code cannot turn up in the next item's line.
  const Input key = ReadKeyInput(ui);
  ui.boxes.LastKey = key.code;
  if (!key.IsKey() || key.code != kEnter || typed.empty()) return std::nullopt;
  return typed;
}

}  // namespace

void PrinterSetup(ScreenServices& ui, Settings& s) {
  const int x = ui.layout.ListExtraRows;
  OpenBox(ui, 5, 14 + x, 75, 18 + x, "", kBoxAttr, kBoxAttr);
  CursorOn(ui);
  struct CodeItem {
    const char* prompt;
    ShortString<15>& setting;
  };
  CodeItem items[] = {
      {"ENTER ESCAPE CODE SEQUENCE FOR CONDENSED PRINT : ", s.CondensedCode},
      {"ENTER ESCAPE CODE SEQUENCE FOR NORMAL PRINT : ", s.NormalCode},
      {"ENTER ESCAPE CODE SEQUENCE TO TURN ON SUBSCRIPT : ", s.SubscriptOnCode},
      {"ENTER ESCAPE CODE SEQUENCE TO TURN OFF SUBSCRIPT : ", s.SubscriptOffCode},
      {"ENTER ESCAPE CODE SEQUENCE 7/72 SPACING : ", s.Spacing772Code},
      {"ENTER ESCAPE CODE SEQUENCE FOR 1/8 SPACING : ", s.Spacing18Code},
  };
  bool changed = false;
  for (CodeItem& item : items) {
    if (auto typed = AskItem(ui, item.prompt, item.setting.str())) {
      item.setting = *typed;
      changed = true;
    }
  }
  if (auto typed = AskItem(
          ui, "ENTER NUMBER OF SPACES TO SKIP BETWEEN LABELS : ", std::to_string(s.LabelGap))) {
    // A text that is no number leaves the gap as it was, without a word.
    if (auto value = DecimalValue(*typed)) {
      s.LabelGap = static_cast<std::uint8_t>(*value & 0xFF);
      changed = true;
    }
  }
  if (changed) WriteSettingsFile(ui, s, false);
  CursorOff(ui);
  CloseBox(ui);
}

}  // namespace katalox
