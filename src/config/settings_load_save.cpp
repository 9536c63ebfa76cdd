#include "config/settings_load_save.h"

#include "config/settings_file.h"
#include "config/start_up_settings.h"
#include "screen/file_failure_box.h"
#include "screen/program.h"

namespace katalox {

void LoadSettings(Program& p) {
  if (!LoadSettingsFile(p.m(), p.settings)) {
    p.frame.ConfigMissing = true;
    WriteSettingsFile(p, true);
    return;
  }
  p.frame.ConfigMissing = false;
}

bool WriteSettingsFile(Program& p, bool use_defaults) {
  if (use_defaults) SetDefaultSettings(p.settings);
  const platform::FileStatus status = SaveSettingsFile(p.m(), p.settings);
  if (!status.ok()) {
    ShowFileFailure(p, "THE SETTINGS WERE NOT SAVED.", status);
    return false;
  }
  return true;
}

}  // namespace katalox
