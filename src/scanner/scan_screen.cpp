/*
 * Takes one diskette through the scan screen: it asks for the disk, reads its files into the
 * scanner's list, and lets the user tag lines and add the tagged ones to the catalogue. Escape at
 * the prompt or an empty scan ends the run before the list opens. Key presses and mouse clicks are
 * both turned into a ListKey, so they share one dispatch. The file list box has to open last,
 * because the list view draws in the current window and CloseBox takes off only the top box.
 */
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
#include "screen/wait_key.h"

namespace katalox {

namespace {

// Drive letters may be stored in either case.
char UpperDrive(char c) {
  return ToUpperAscii(c);
}

// A key as the list loop dispatches it: the flag decides between ActOnExtendedKey and ActOnKey, so
// a code means nothing without it.
struct ListKey {
  std::uint8_t key = 0;
  bool extended = false;
};

// What a left click released at (col, row) gives; the zones lie on the Valid keys box's rows.
ListKey ZoneKey(const ScanScreen& s, int col, int row) {
  // The box's top frame is one row higher, so with no shift and no extra rows the three text rows
  // are 20, 21 and 22. Its inside starts at screen column 19, which puts text column 24, the up
  // arrow, at column 42. The columns below follow the texts in ShowValidKeys and must change with
  // them.
  const int first = 20 + s.ui.layout.BoxShift + s.ui.layout.ListExtraRows;
  // A click beside the zones counts as Enter and so accepts the tagged lines; only the gaps in the
  // first row, between these two columns, beep.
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

ListKey GetListKey(ScanScreen& s) {
  Input in = NextInput(s.ui, {.anywhere = kRightButton, .key_first = true});
  ListKey k;
  if (in.IsClick()) {
    // A button other than the left gives Escape wherever it was pressed.
    k = in.button == kLeftButton ? ZoneKey(s, in.Col(), in.Row()) : ListKey{kEscape, false};
    // A key typed meanwhile wins over the click, extended flag and all.
    if (!KeyWaiting(s.ui)) return k;
    in = ReadKeyInput(s.ui);
  }
  return {in.code, in.IsExtended()};
}

void ActOnExtendedKey(ScanScreen& s, std::uint8_t code) {
  switch (code) {
    case kUp:
      ScanLineUp(s);
      break;
    case kDown:
      ScanLineDown(s);
      break;
    case kPgUp:
      ScanPageUp(s);
      break;
    case kPgDn:
      ScanPageDown(s);
      break;
    default:
      Beep(s.ui);
      break;
  }
}

void ActOnKey(ScanScreen& s, std::uint8_t key, bool& done) {
  switch (key) {
    case kEnter:
      AddTaggedFiles(s, done);
      break;
    case kEscape:
      done = true;
      break;
    case kSpace:
      ScanToggleTag(s);
      break;
    case kCtrlT:
      ScanTagAll(s);
      break;
    case kCtrlU:
      ScanUntagAll(s);
      break;
    case kCtrlS:
      ShowListColors(s);
      break;
    default:
      Beep(s.ui);
      break;
  }
}

// The insert prompt; true when the user answered Enter.
bool AskForDiskette(ScanScreen& s) {
  auto& m = s.ui.m();
  const int shift = s.ui.layout.BoxShift;
  OpenBox(s.ui, 18, 19 + shift, 64, 23 + shift, "", kAlertBox);
  platform::SetTextBackground(m, kRed);
  platform::ClearWindow(m);
  const char drive = UpperDrive(s.settings.ActiveDrive);
  // Other drives get no insert line, and the two lines below it move up a row.
  if (drive == 'A' || drive == 'B') {
    platform::WriteLine(m, std::string("          INSERT DISK IN DRIVE  ") + drive);
  }
  platform::WriteLine(m, "          PRESS ENTER TO CONTINUE");
  platform::WriteText(m, "              ESCAPE TO ABORT");
  if (s.ui.mouse.MousePresent) ShowMouse(m);
  for (;;) {
    WaitKey(s.ui);
    if (s.ui.boxes.LastKey == kEnter || s.ui.boxes.LastKey == kEscape) break;
    Beep(s.ui);
  }
  if (s.ui.mouse.MousePresent) HideMouse(m);
  CloseBox(s.ui);
  // CloseBox does not touch LastKey, so the answer is still there once the box is gone.
  return s.ui.boxes.LastKey == kEnter;
}

void ReadDiskette(ScanScreen& s) {
  auto& m = s.ui.m();
  const int se = s.ui.layout.BoxShift + s.ui.layout.ListExtraRows;
  // The walk appends after line ScanCount, so without this the new files would follow those of the
  // last diskette. A count still 0 afterwards is how RunScanScreen sees that nothing was read.
  s.scanner.list.ScanCount = 0;
  OpenBox(s.ui, 32, 5 + se, 50, 9 + se, "", kNoteBox);
  platform::ClearWindow(m);
  platform::WriteLine(m);
  platform::WriteText(m, "  READING FILES");
  platform::Present(m);  // a real diskette takes a while: show why we wait
  ReadDirectoryTree(m, s.scanner.list, s.settings, s.settings.StartPath.view());
  CloseBox(s.ui);
}

// The columns inside the disk error box, from 19 to 63.
constexpr std::size_t kErrorBoxWidth = 45;

// Why the scan found nothing: the cause the last directory search met, in a few words.
std::string DiskErrorReason(ScanScreen& s) {
  using platform::DiskFault;
  const std::string drive = std::string(1, UpperDrive(s.settings.ActiveDrive)) + ":";
  // This has to be asked before another search runs, since the cause is that of the last one.
  switch (platform::LastSearchFault(s.ui.m())) {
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
  // With no fault the search worked but gave no file, so the mask is named: with *.TXT the reason
  // is NO FILES MATCH *.TXT.
  const std::string_view mask = s.settings.FileMask.view();
  return mask == "*.*" ? "NO FILES FOUND" : "NO FILES MATCH " + std::string(mask);
}

void ShowDiskError(ScanScreen& s) {
  auto& m = s.ui.m();
  const int shift = s.ui.layout.BoxShift;
  const std::string reason = DiskErrorReason(s);
  OpenBox(s.ui, 18, 19 + shift, 64, 23 + shift, "", kAlertBox);
  platform::ClearWindow(m);
  platform::WriteLine(m, "    DISK ERROR   PLEASE CHECK AND RETRY");
  // The cause, centred; a file mask may hold any byte.
  const std::size_t shown = std::min(reason.size(), kErrorBoxWidth);
  // NOT A DOS DISKETTE has 18 characters: 45 - 18 = 27, halved to 13, so it starts in column 14. A
  // reason cut to 45 starts in column 1.
  platform::GoToXY(m, 1 + static_cast<int>(kErrorBoxWidth - shown) / 2, 2);
  platform::WriteGlyphs(m, std::string_view(reason).substr(0, shown));
  platform::GoToXY(m, 1, 3);
  platform::WriteText(m, "          PRESS ANY TO CONTINUE.");
  WaitKey(s.ui);
  CloseBox(s.ui);
}

void ReadLabel(ScanScreen& s) {
  Scanner& st = s.scanner;
  std::string label;
  st.LabelFound = ReadVolumeLabel(s.ui.m(), s.settings.ActiveDrive, label);
  st.ShownLabel = label;
  st.ScanVolume = label;
  // Only the label on show becomes NONE; ScanVolume stays empty, so entries from an unlabelled
  // disk do not record that word as their volume.
  if (!st.LabelFound) st.ShownLabel = "NONE";
}

void ShowVolumeLabel(ScanScreen& s) {
  auto& m = s.ui.m();
  OpenBox(s.ui, 1, 4, 17, 9, "", kChoiceBox);
  platform::ClearWindow(m);
  platform::WriteLine(m, "Vol Label IS");
  platform::WriteGlyphs(m, s.scanner.ShownLabel.view());  // read from the medium
  platform::WriteLine(m);
  platform::WriteLine(m, "FILES READ ");
  platform::WriteText(m, std::to_string(s.scanner.list.ScanCount));
}

void ShowValidKeys(ScanScreen& s) {
  auto& m = s.ui.m();
  const int se = s.ui.layout.BoxShift + s.ui.layout.ListExtraRows;
  platform::SetTextAttr(m, s.settings.Colors.FilesNormal);
  OpenBox(s.ui, 18, 19 + se, 64, 23 + se, "VALID KEYS", kNoteBox);
  platform::ClearWindow(m);
  platform::GoToXY(m, 1, 1);
  // Codes 0x18 and 0x19 are the up and down arrows of the PC character set, one column each, as
  // ZoneKey counts them.
  platform::WriteLine(m, "   SPACE = TAG/UNTAG | \x18\x19 PG\x18 PG\x19");
  platform::WriteLine(m, "   CNTRL+T = TAG ALL | CNTRL+U = UNTAG ALL");
  platform::WriteText(m, "   RETURN TO ACCEPT  | ESCAPE TO EXIT");
}

void OpenFileList(ScanScreen& s) {
  auto& m = s.ui.m();
  const int shift = s.ui.layout.BoxShift;
  const int e = s.ui.layout.ListExtraRows;
  const std::string title = std::string(" FILES on DRIVE ") + s.settings.ActiveDrive +
                            "      DISK# " + std::to_string(s.catalog.NextDiskNumber);
  OpenBox(s.ui, 18, 5 + shift, 64, 17 + shift + e, title, kListBox);
  // The tags outlive a scan in the Scanner, so old ones would mark new files. They are reset
  // before DrawOpeningPage, whose cursor line takes its colour from the tag.
  s.scanner.list.ScanTags.fill('r');
  platform::ClearWindow(m);
  DrawOpeningPage(s);
}

void RunFileList(ScanScreen& s) {
  auto& m = s.ui.m();
  if (s.ui.mouse.MousePresent) {
    ResetMouse(m);
    SetMouseYRange(m, 400, 32);
    ShowMouse(m);
  }
  bool done = false;
  while (!done) {
    const ListKey k = GetListKey(s);
    if (k.extended) {
      ActOnExtendedKey(s, k.key);
    } else {
      ActOnKey(s, k.key, done);
    }
  }
  if (s.ui.mouse.MousePresent) HideMouse(m);
}

// The status line's count, brought up to date after files were added.
void ShowEntryCount(ScanScreen& s) {
  auto& m = s.ui.m();
  const int row = s.ui.layout.ScreenRows;
  // The window stays on the status line after this, so the boxes have to be closed first: CloseBox
  // would put back the window saved in its record.
  platform::SetWindow(m, 1, row, 80, row);
  platform::GoToXY(m, 1, 1);
  platform::SetTextColor(m, kBlack);
  platform::WriteText(m, "FILES = " + std::to_string(s.catalog.EntryCount()));
  platform::SetTextColor(m, kYellow);
}

}  // namespace

void RunScanScreen(ScreenServices& ui, Scanner& scanner, Catalog& catalog, Settings& settings) {
  ScanScreen s{ui, scanner, catalog, settings};
  if (!AskForDiskette(s)) return;
  ReadDiskette(s);
  // An empty list counts as a failed read whatever the cause. ShowDiskError runs without ReadLabel
  // before it, whose own search could replace the cause to be reported.
  if (s.scanner.list.ScanCount == 0) {
    ShowDiskError(s);
    return;
  }
  ReadLabel(s);
  ShowVolumeLabel(s);
  ShowValidKeys(s);
  OpenFileList(s);
  RunFileList(s);
  CloseBox(s.ui);  // file list
  CloseBox(s.ui);  // valid keys
  CloseBox(s.ui);  // volume label
  ShowEntryCount(s);
}

}  // namespace katalox
