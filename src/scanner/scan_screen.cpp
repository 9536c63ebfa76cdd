#include "scanner/scan_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/ascii_case.h"
#include "platform/dos_services.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/text_layer.h"
#include "scanner/add_tagged_files.h"
#include "scanner/directory_scan.h"
#include "scanner/scan_list_view.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/input.h"
#include "screen/key_codes.h"
#include "screen/program.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

// Drive letters may be stored in either case.
char UpperDrive(char c) {
  return ToUpperAscii(c);
}

struct ListKey {
  std::uint8_t key = 0;
  bool extended = false;
};

// What a left click released at (col, row) gives; the zones lie on the Valid keys box's rows.
ListKey ZoneKey(const Program& p, int col, int row) {
  const int first = 20 + p.layout.BoxShift + p.layout.ListExtraRows;
  if (col < 22 || col > 62) return {kEnter, false};
  if (row == first) {
    if (col <= 36) return {kSpace, false};
    if (col == 42) return {kUp, true};
    if (col == 43) return {kDown, true};
    if (col >= 45 && col <= 47) return {kPgUp, true};
    if (col >= 49 && col <= 51) return {kPgDn, true};
    return {0, true};  // no extended key has code 0: it beeps
  }
  if (row == first + 1) {
    if (col <= 38) return {kCtrlT, false};
    if (col >= 42 && col <= 59) return {kCtrlU, false};
  }
  if (row == first + 2) {
    if (col <= 36) return {kEnter, false};
    if (col >= 42 && col <= 61) return {kEscape, false};
  }
  return {kEnter, false};
}

ListKey GetListKey(Program& p) {
  Input in = NextInput(p, {.anywhere = kRightButton, .key_first = true});
  ListKey k;
  if (in.IsClick()) {
    k = in.button == kLeftButton ? ZoneKey(p, in.Col(), in.Row()) : ListKey{kEscape, false};
    // A key typed meanwhile wins over the click, extended flag and all.
    if (!KeyWaiting(p)) return k;
    in = ReadKeyInput(p);
  }
  return {in.code, in.IsExtended()};
}

void ActOnExtendedKey(Program& p, std::uint8_t code) {
  switch (code) {
    case kUp:
      ScanLineUp(p);
      break;
    case kDown:
      ScanLineDown(p);
      break;
    case kPgUp:
      ScanPageUp(p);
      break;
    case kPgDn:
      ScanPageDown(p);
      break;
    default:
      Beep(p);
      break;
  }
}

void ActOnKey(Program& p, std::uint8_t key, bool& done) {
  switch (key) {
    case kEnter:
      AddTaggedFiles(p, done);
      break;
    case kEscape:
      done = true;
      break;
    case kSpace:
      ScanToggleTag(p);
      break;
    case kCtrlT:
      ScanTagAll(p);
      break;
    case kCtrlU:
      ScanUntagAll(p);
      break;
    case kCtrlS:
      ShowListColors(p);
      break;
    default:
      Beep(p);
      break;
  }
}

// The insert prompt; true when the user answered Enter.
bool AskForDiskette(Program& p) {
  auto& m = p.m();
  const int s = p.layout.BoxShift;
  OpenBox(p, 18, 19 + s, 64, 23 + s, "", kAlertBox);
  platform::SetTextBackground(m, kRed);
  platform::ClearWindow(m);
  const char drive = UpperDrive(p.settings.ActiveDrive);
  if (drive == 'A' || drive == 'B') {
    platform::WriteLine(m, std::string("          INSERT DISK IN DRIVE  ") + drive);
  }
  platform::WriteLine(m, "          PRESS ENTER TO CONTINUE");
  platform::WriteText(m, "              ESCAPE TO ABORT");
  if (p.mouse.MousePresent) ShowMouse(m);
  for (;;) {
    WaitKey(p);
    if (p.boxes.LastKey == kEnter || p.boxes.LastKey == kEscape) break;
    Beep(p);
  }
  if (p.mouse.MousePresent) HideMouse(m);
  CloseBox(p);
  return p.boxes.LastKey == kEnter;
}

void ReadDiskette(Program& p) {
  auto& m = p.m();
  const int se = p.layout.BoxShift + p.layout.ListExtraRows;
  p.scan.ScanCount = 0;
  OpenBox(p, 32, 5 + se, 50, 9 + se, "", kNoteBox);
  platform::ClearWindow(m);
  platform::WriteLine(m);
  platform::WriteText(m, "  READING FILES");
  platform::Present(m);  // a real diskette takes a while: show why we wait
  ReadDirectoryTree(p, p.settings.StartPath.view());
  CloseBox(p);
}

// The columns inside the disk error box, from 19 to 63.
constexpr std::size_t kErrorBoxWidth = 45;

// Why the scan found nothing: the cause the last directory search met, in a few words.
std::string DiskErrorReason(Program& p) {
  using platform::DiskFault;
  const std::string drive = std::string(1, UpperDrive(p.settings.ActiveDrive)) + ":";
  switch (platform::LastSearchFault(p.m())) {
    case DiskFault::kNoSuchDrive:
      return "NO DRIVE " + drive + " IN devices.cfg";
    case DiskFault::kNoSuchPlace:
      return "NO FILE OR DIRECTORY FOR " + drive + " IN devices.cfg";
    case DiskFault::kNoPermission:
      return "NO PERMISSION TO READ DRIVE " + drive;
    case DiskFault::kNotReady:
      return "DRIVE " + drive + " NOT READY";
    case DiskFault::kReadFault:
      return "READ ERROR ON DRIVE " + drive;
    case DiskFault::kNotDos:
      return "NOT A DOS DISKETTE";
    case DiskFault::kUnknownFormat:
      return "IMAGE FORMAT NOT KNOWN";
    case DiskFault::kNoImageModule:
      return "ARCHIVAL IMAGE MODULE NOT INSTALLED";
    case DiskFault::kImageModuleUnusable:
      return "ARCHIVAL IMAGE MODULE CANNOT BE LOADED";
    case DiskFault::kDamagedImage:
      return "DAMAGED IMAGE";
    case DiskFault::kDamagedDiskette:
      return "DAMAGED DISKETTE";
    case DiskFault::kPathNotFound:
      return "START DIRECTORY NOT FOUND";
    case DiskFault::kNone:
      break;
  }
  const std::string_view mask = p.settings.FileMask.view();
  return mask == "*.*" ? "NO FILES FOUND" : "NO FILES MATCH " + std::string(mask);
}

void ShowDiskError(Program& p) {
  auto& m = p.m();
  const int s = p.layout.BoxShift;
  const std::string reason = DiskErrorReason(p);
  OpenBox(p, 18, 19 + s, 64, 23 + s, "", kAlertBox);
  platform::ClearWindow(m);
  platform::WriteLine(m, "    DISK ERROR   PLEASE CHECK AND RETRY");
  // The cause, centred; a file mask may hold any byte.
  const std::size_t shown = std::min(reason.size(), kErrorBoxWidth);
  platform::GoToXY(m, 1 + static_cast<int>(kErrorBoxWidth - shown) / 2, 2);
  platform::WriteGlyphs(m, std::string_view(reason).substr(0, shown));
  platform::GoToXY(m, 1, 3);
  platform::WriteText(m, "          PRESS ANY TO CONTINUE.");
  WaitKey(p);
  CloseBox(p);
}

void ReadLabel(Program& p) {
  auto& st = p.scan_screen;
  std::string label;
  st.LabelFound = ReadVolumeLabel(p, p.settings.ActiveDrive, label);
  st.ShownLabel = label;
  st.ScanVolume = label;
  if (!st.LabelFound) st.ShownLabel = "NONE";
}

void ShowVolumeLabel(Program& p) {
  auto& m = p.m();
  OpenBox(p, 1, 4, 17, 9, "", kChoiceBox);
  platform::ClearWindow(m);
  platform::WriteLine(m, "Vol Label IS");
  platform::WriteGlyphs(m, p.scan_screen.ShownLabel.view());  // read from the medium
  platform::WriteLine(m);
  platform::WriteLine(m, "FILES READ ");
  platform::WriteText(m, std::to_string(p.scan.ScanCount));
}

void ShowValidKeys(Program& p) {
  auto& m = p.m();
  const int se = p.layout.BoxShift + p.layout.ListExtraRows;
  platform::SetTextAttr(m, p.settings.Colors.FilesNormal);
  OpenBox(p, 18, 19 + se, 64, 23 + se, "VALID KEYS", kNoteBox);
  platform::ClearWindow(m);
  platform::GoToXY(m, 1, 1);
  platform::WriteLine(m, "   SPACE = TAG/UNTAG | \x18\x19 PG\x18 PG\x19");
  platform::WriteLine(m, "   CNTRL+T = TAG ALL | CNTRL+U = UNTAG ALL");
  platform::WriteText(m, "   RETURN TO ACCEPT  | ESCAPE TO EXIT");
}

void OpenFileList(Program& p) {
  auto& m = p.m();
  const int s = p.layout.BoxShift;
  const int e = p.layout.ListExtraRows;
  const std::string title = std::string(" FILES on DRIVE ") + p.settings.ActiveDrive +
                            "      DISK# " + std::to_string(p.catalog.NextDiskNumber);
  OpenBox(p, 18, 5 + s, 64, 17 + s + e, title, kListBox);
  p.scan.ScanTags.fill('r');
  platform::ClearWindow(m);
  const int first_page = std::min<int>(p.scan.ScanCount, ScanListRows(p));
  for (int i = 1; i <= first_page; ++i) {
    platform::GoToXY(m, 1, i);
    platform::WriteGlyphs(m, ScanListText(p, i));
  }
  p.scan_screen.ScanCursor = 1;
  platform::GoToXY(m, 1, 1);
  DrawScanCursorLine(p, 1);
}

void RunFileList(Program& p) {
  auto& m = p.m();
  if (p.mouse.MousePresent) {
    ResetMouse(m);
    SetMouseYRange(m, 400, 32);
    ShowMouse(m);
  }
  bool done = false;
  while (!done) {
    const ListKey k = GetListKey(p);
    if (k.extended) {
      ActOnExtendedKey(p, k.key);
    } else {
      ActOnKey(p, k.key, done);
    }
  }
  if (p.mouse.MousePresent) HideMouse(m);
}

// The status line's count, brought up to date after files were added.
void ShowEntryCount(Program& p) {
  auto& m = p.m();
  const int row = p.layout.ScreenRows;
  platform::SetWindow(m, 1, row, 80, row);
  platform::GoToXY(m, 1, 1);
  platform::SetTextColor(m, kBlack);
  platform::WriteText(m, "FILES = " + std::to_string(p.catalog.EntryCount()));
  platform::SetTextColor(m, kYellow);
}

}  // namespace

void RunScanScreen(Program& p) {
  if (!AskForDiskette(p)) return;
  ReadDiskette(p);
  if (p.scan.ScanCount == 0) {
    ShowDiskError(p);
    return;
  }
  ReadLabel(p);
  ShowVolumeLabel(p);
  ShowValidKeys(p);
  OpenFileList(p);
  RunFileList(p);
  CloseBox(p);  // file list
  CloseBox(p);  // valid keys
  CloseBox(p);  // volume label
  ShowEntryCount(p);
}

}  // namespace katalox
