#include "frame/title_screen.h"

#include <string_view>

#include "platform/text_layer.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/screen_services.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

// Drawn as '#' full block, '^' upper half, '_' lower half, ':' medium shade (the shadow).
constexpr std::string_view kBannerArt[kBannerRows] = {
    "              ######   ##  ##   _####_   ##_ ##   ##  ##   _#####     ",
    "               :##:::  ##: ##:  ##::##:  ###_##:  ##:_#^:  ##:::::    ",
    "                ##:    ######:  ######:  ##^###:  ####:::  ^####_     ",
    "                ##:    ##::##:  ##::##:  ##:^##:  ##:^#_    :::##:    ",
    "                ##:    ##: ##:  ##: ##:  ##: ##:  ##: ##:  #####^:    ",
    "                 ::     ::  ::   ::  ::   ::  ::   ::  ::   ::::::    ",
};

char BannerCell(char art) {
  switch (art) {
    case '#':
      return '\xDB';
    case '^':
      return '\xDF';
    case '_':
      return '\xDC';
    case ':':
      return '\xB1';
    default:
      return ' ';
  }
}

constexpr std::uint8_t kOpeningAttr = Attr(kBlack, kLightGray);
constexpr std::uint8_t kClosingAttr = Attr(kLightBlue, kBlack);
constexpr int kPromptRow = 24;

}  // namespace

std::array<std::string, kBannerRows> ThanksBanner() {
  std::array<std::string, kBannerRows> rows;
  for (int r = 0; r < kBannerRows; ++r) {
    for (char art : kBannerArt[r]) rows[r] += BannerCell(art);
  }
  return rows;
}

void ShowTitleScreen(ScreenServices& ui, TitleKind kind) {
  platform::Machine& m = ui.m();
  const std::uint8_t saved = platform::TextAttr(m);
  platform::SetTextAttr(m, kind == TitleKind::Opening ? kOpeningAttr : kClosingAttr);
  CursorOff(ui);
  platform::ClearWindow(m);
  platform::WriteLine(m);
  for (const std::string& row : ThanksBanner()) platform::WriteLine(m, row);
  platform::GoToXY(m, 1, kPromptRow);
  platform::WriteText(m, std::string(26, ' ') + "PRESS ANY KEY TO ");
  platform::WriteLine(m, kind == TitleKind::Opening ? "BEGIN......" : "EXIT ......");
  WaitKey(ui);
  platform::SetTextAttr(m, saved);
}

}  // namespace katalox
