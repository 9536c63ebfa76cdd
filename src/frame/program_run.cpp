#include "frame/program_run.h"

#include "catalog/catalog_file.h"
#include "catalog/load_and_save.h"
#include "common/ascii_case.h"
#include "config/settings_file.h"
#include "config/settings_load_save.h"
#include "config/start_up_settings.h"
#include "devices/mouse_state.h"
#include "devices/screen_writer.h"
#include "frame/command_line.h"
#include "frame/main_menu.h"
#include "frame/screen_mode.h"
#include "frame/title_screen.h"
#include "platform/dos_services.h"
#include "platform/exit_status.h"
#include "platform/files.h"
#include "platform/mouse_driver.h"
#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/input.h"
#include "screen/program.h"

namespace katalox {

namespace {

// An extended key is a single answer, never a "Y".
bool AnsweredYes(Program& p) {
  const Input k = ReadKeyInput(p);
  return k.IsKey() && ToUpperAscii(k.code) == 'Y';
}

// The exit questions: a "Y" to the first or to the warning saves.  False when
// the user wanted the changes saved and the save failed.
bool AskToSave(Program& p) {
  platform::Machine& m = p.m();
  platform::SetTextColor(m, kYellow);
  platform::WriteText(m, "Save files ? (Y/N) :");
  bool yes = AnsweredYes(p);
  if (!yes) {
    platform::ClearWindow(m);
    platform::WriteText(m, "WARNING  ALL CHANGES WILL BE LOST !! SAVE (Y/N) :");
    yes = AnsweredYes(p);
  }
  return !yes || SaveCatalog(p);
}

}  // namespace

void ReadProgramDrive(Program& p) {
  p.frame.ProgramDrive = platform::DefaultDriveLetter(p.m());
}

void StartUp(Program& p, const std::vector<std::string>& args) {
  platform::Machine& m = p.m();
  platform::ClearWindow(m);
  p.layout.ScreenRows = 25;
  p.layout.BoxShift = 0;
  p.layout.ListExtraRows = 0;
  p.frame.StartVideoMode = static_cast<std::uint16_t>(platform::CurrentTextMode(m));
  p.frame.InCgaMode = true;
  ReadCommandLine(p.frame, args);
  p.frame.AdapterType = DetectAdapter(p);
  SetScreenMode(p);
  platform::ClearWindow(m);
  while (p.boxes.BoxDepth > 0) CloseBox(p);
  p.frame.CatalogChanged = false;
  p.search = SearchState{};  // no search yet: the first repeats nothing
  // The values in Settings and Catalog that hold until dks.cfg is read.
  SetStartUpSettings(p);
  ReadProgramDrive(p);
  // A save killed half-way leaves its temporary; the directory holds only the program's files.
  platform::RemoveLeftoverTemporaries(m, {kCatalogFileName, kCatalogBackupName, kSettingsFileName});
  LoadSettings(p);
  LoadCatalog(p);
  CursorOff(p);
}

bool ShutDown(Program& p) {
  platform::Machine& m = p.m();
  if (p.mouse.MousePresent) HideMouse(m);
  const int row = p.layout.ScreenRows;
  platform::SetWindow(m, 1, row, 80, row);
  platform::ClearWindow(m);
  const bool saved = !p.frame.CatalogChanged || AskToSave(p);
  while (p.boxes.BoxDepth > 0) CloseBox(p);
  if (!saved) {
    // Ending now would lose the changes: back to the main menu, which draws
    // itself anew.
    platform::SetWindow(m, 1, 1, 80, m.video.rows);
    return false;
  }
  SetBrightBackground(m, false);
  platform::SetTextMode(m, p.frame.StartVideoMode);
  ShowTitleScreen(p, TitleKind::Closing);
  CursorOn(p);
  platform::SetTextColor(m, kWhite);
  platform::SetTextBackground(m, kBlack);
  platform::ClearWindow(m);
  return true;
}

int RunKatalox(Program& p, const std::vector<std::string>& args) {
  platform::Machine& m = p.m();
  InitMouse(m, p.mouse);
  InitScreenWriter(m, p.writer);
  p.frame.MenuHotColor = kWhite;
  p.frame.MenuTextColor = kLightGray;
  ShowTitleScreen(p, TitleKind::Opening);
  StartUp(p, args);
  do {
    RunMainMenu(p);
  } while (!ShutDown(p));
  return platform::kExitNormal;
}

}  // namespace katalox
