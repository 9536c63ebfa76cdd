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
#include "frame/program.h"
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

namespace katalox {

namespace {

// An extended key is a single answer, never a "Y".
bool AnsweredYes(Program& p) {
  const Input k = ReadKeyInput(p.ui);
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
  return !yes || SaveCatalog(p.ui, p.catalog, p.frame.ProgramDrive);
}

}  // namespace

void ReadProgramDrive(Program& p) {
  p.frame.ProgramDrive = platform::DefaultDriveLetter(p.m());
}

void StartUp(Program& p, const std::vector<std::string>& args) {
  platform::Machine& m = p.m();
  platform::ClearWindow(m);
  p.ui.layout.ScreenRows = 25;
  p.ui.layout.BoxShift = 0;
  p.ui.layout.ListExtraRows = 0;
  p.frame.StartVideoMode = static_cast<std::uint16_t>(platform::CurrentTextMode(m));
  p.frame.InCgaMode = true;
  ReadCommandLine(p.frame, args);
  p.frame.AdapterType = DetectAdapter(p.m());
  SetScreenMode(p.ui, p.frame);
  platform::ClearWindow(m);
  while (p.ui.boxes.BoxDepth > 0) CloseBox(p.ui);
  p.catalog.CatalogChanged = false;
  p.search = SearchState{};  // no search yet: the first repeats nothing
  // The values in Settings and Catalog that hold until dks.cfg is read.
  SetStartUpSettings(p.settings, p.catalog);
  ReadProgramDrive(p);
  // A save killed half-way leaves its temporary; the directory holds only the program's files.
  platform::RemoveLeftoverTemporaries(m, {kCatalogFileName, kCatalogBackupName, kSettingsFileName});
  p.frame.ConfigMissing = LoadSettings(p.ui, p.settings);
  LoadCatalog(p.ui, p.catalog);
  CursorOff(p.ui);
}

bool ShutDown(Program& p) {
  platform::Machine& m = p.m();
  if (p.ui.mouse.MousePresent) HideMouse(m);
  const int row = p.ui.layout.ScreenRows;
  platform::SetWindow(m, 1, row, 80, row);
  platform::ClearWindow(m);
  const bool saved = !p.catalog.CatalogChanged || AskToSave(p);
  while (p.ui.boxes.BoxDepth > 0) CloseBox(p.ui);
  if (!saved) {
    // Ending now would lose the changes: back to the main menu, which draws
    // itself anew.
    platform::SetWindow(m, 1, 1, 80, m.video.rows);
    return false;
  }
  SetBrightBackground(m, false);
  platform::SetTextMode(m, p.frame.StartVideoMode);
  ShowTitleScreen(p.ui, TitleKind::Closing);
  CursorOn(p.ui);
  platform::SetTextColor(m, kWhite);
  platform::SetTextBackground(m, kBlack);
  platform::ClearWindow(m);
  return true;
}

int RunKatalox(Program& p, const std::vector<std::string>& args) {
  platform::Machine& m = p.m();
  InitMouse(m, p.ui.mouse);
  InitScreenWriter(m, p.ui.writer);
  p.frame.MenuHotColor = kWhite;
  p.frame.MenuTextColor = kLightGray;
  ShowTitleScreen(p.ui, TitleKind::Opening);
  StartUp(p, args);
  do {
    RunMainMenu(p);
  } while (!ShutDown(p));
  return platform::kExitNormal;
}

}  // namespace katalox
