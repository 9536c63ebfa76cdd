#include "scanner/add_tagged_files.h"

#include <algorithm>
#include <array>
#include <string>

#include "catalog/catalog_ops.h"
#include "common/ascii_case.h"
#include "devices/text_windows.h"
#include "platform/text_layer.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/glyphs.h"
#include "screen/program.h"
#include "screen/refusal_box.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

constexpr std::uint8_t kFcbFailed = 255;
constexpr std::size_t kLabelTextMax = 13;  // what fits from the name field to offset 20
constexpr std::size_t kLabelNameMax = 11;  // what of it forms the label

// Drive letters may be stored in either case.
char UpperDrive(char c) {
  return ToUpperAscii(c);
}

bool WritesLabels(const Program& p) {
  const char drive = UpperDrive(p.settings.ActiveDrive);
  return p.settings.AutoVolumeLabel == 'Y' && (drive == 'A' || drive == 'B');
}

void BuildLabelBlock(std::span<std::uint8_t, platform::kExtendedFcbSize> block,
                     std::int16_t drive) {
  std::fill(block.begin(), block.end(), std::uint8_t{32});
  block[0] = 255;
  block[6] = 8;
  block[7] = static_cast<std::uint8_t>(drive);
}

// The catalogue is full: what is in memory stays as it is, the user hears why the rest of
// this diskette is missing.
void ShowCatalogFull(Program& p, int not_added) {
  ShowRefusal(p, "    CATALOGUE FULL: " + std::to_string(p.catalog.Capacity) + " FILES",
              "    " + std::to_string(not_added) + " TAGGED FILES NOT ADDED");
}

}  // namespace

void WriteVolumeLabel(Program& p, std::int16_t drive, std::string_view text,
                      std::span<std::uint8_t, platform::kExtendedFcbSize> buffer) {
  auto& m = p.m();
  std::uint8_t* const saved_dta = platform::GetTransferAddress(m);
  platform::SetTransferAddress(m, buffer.data());
  if (text.empty()) {
    BuildLabelBlock(buffer, drive);
    std::fill(buffer.begin() + 8, buffer.begin() + 21, std::uint8_t{'?'});
    platform::FcbDelete(m, buffer);  // one delete removes every label
  } else if (text.size() <= kLabelTextMax) {
    BuildLabelBlock(buffer, drive);
    std::copy(text.begin(), text.end(), buffer.begin() + 8);
    if (platform::FcbCreate(m, buffer) == kFcbFailed) {
      // A label is in the way.  It is renamed where it lies: deleted and created again, it
      // would leave the diskette without one when the program is stopped in between.
      BuildLabelBlock(buffer, drive);
      std::fill(buffer.begin() + 8, buffer.begin() + 8 + kLabelNameMax, std::uint8_t{'?'});
      const std::string_view name = text.substr(0, kLabelNameMax);
      std::copy(name.begin(), name.end(), buffer.begin() + platform::kFcbNewNameOffset);
      platform::FcbRename(m, buffer);
    }
  }
  platform::SetTransferAddress(m, saved_dta);
}

void UpdateVolumeLabel(Program& p) {
  auto& m = p.m();
  platform::GoToXY(m, 11, 6);
  platform::WriteText(m, "UPDATING VOLUME LABEL");
  platform::Present(m);  // writing a real diskette takes a moment
  std::string label = std::to_string(p.catalog.NextDiskNumber);
  PadDiskNumber(label);
  std::array<std::uint8_t, platform::kExtendedFcbSize> block{};
  WriteVolumeLabel(p, static_cast<std::int16_t>(UpperDrive(p.settings.ActiveDrive) - 64), label,
                   block);
  p.scan_screen.ScanVolume = label;
}

bool MakeScanEntry(Program& p, int i) {
  CatalogEntry entry;
  entry.DiskNumber = p.catalog.NextDiskNumber;
  entry.Listing = ListingFromDirectoryLine(p.scan.ScanLines[static_cast<std::size_t>(i)].view());
  entry.Comment = std::string(40, ' ');
  entry.VolumeLabel = p.scan_screen.ScanVolume.view();
  return AppendEntry(p.catalog, entry);
}

void AddTaggedFiles(Program& p, bool& done) {
  auto& m = p.m();
  const int count = p.scan.ScanCount;
  auto& tags = p.scan.ScanTags;
  const auto tagged = [&](int i) { return tags[static_cast<std::size_t>(i)] == 's'; };
  int first = 1;
  while (first <= count && !tagged(first)) ++first;
  if (first > count) return;
  // Refused before the label is written: when no file can be added, nothing changes.
  if (p.catalog.EntryCount() >= p.catalog.Capacity) {
    ShowCatalogFull(
        p, static_cast<int>(std::count(tags.begin() + first, tags.begin() + count + 1, 's')));
    return;
  }
  if (DiskNumbersExhausted(p.catalog)) {
    ShowRefusal(p, "    DISK NUMBER " + std::to_string(INT16_MAX) + " IS IN USE",
                "    SET ANOTHER ON THE CONFIGURE SCREEN");
    return;
  }

  OpenBox(p, 18, 5, 64, 17, "", kListBox);
  platform::ClearWindow(m);
  FillWindow(m, kMediumShade, Attr(kLightGray, kBlack));
  if (WritesLabels(p)) UpdateVolumeLabel(p);
  platform::GoToXY(m, 15, 5);
  platform::WriteText(m, "ADDING FILES !!");
  platform::Present(m);
  p.frame.CatalogChanged = true;
  for (int i = first; i <= count; ++i) {
    if (!tagged(i)) continue;
    if (!MakeScanEntry(p, i)) {
      // Lines not added keep their tags.
      ShowCatalogFull(
          p, static_cast<int>(std::count(tags.begin() + i, tags.begin() + count + 1, 's')));
      break;
    }
    tags[static_cast<std::size_t>(i)] = 'r';
  }
  p.catalog.NextDiskNumber = DiskNumberAfter(p.catalog.NextDiskNumber);
  done = true;
  CloseBox(p);
}

}  // namespace katalox
