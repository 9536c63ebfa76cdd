/*
 * Joins the file work to the screen: a missing file leads to writing the defaults, and a failed
 * write is shown in a box.
 */
#include "config/settings_load_save.h"

#include "config/settings_file.h"
#include "config/start_up_settings.h"
#include "screen/file_failure_box.h"
#include "screen/screen_services.h"

namespace katalox {

bool LoadSettings(ScreenServices& ui, Settings& settings) {
  if (LoadSettingsFile(ui.m(), settings)) return false;
  // The result is not needed: true means that no file was found, even if this write failed.
  WriteSettingsFile(ui, settings, true);
  return true;
}

bool WriteSettingsFile(ScreenServices& ui, Settings& settings, bool use_defaults) {
  if (use_defaults) SetDefaultSettings(settings);
  const platform::FileStatus status = SaveSettingsFile(ui.m(), settings);
  if (!status.ok()) {
    ShowFileFailure(ui, "THE SETTINGS WERE NOT SAVED.", status);
    return false;
  }
  return true;
}

}  // namespace katalox
