#include "scanner/add_tagged_files.h"

#include <algorithm>
#include <array>
#include <string>

#include "catalog/catalog_ops.h"
#include "common/ascii_case.h"
#include "devices/text_windows.h"
#include "platform/text_layer.h"
#include "scanner/scan_screen.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/glyphs.h"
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

bool WritesLabels(const Settings& settings) {
  const char drive = UpperDrive(settings.ActiveDrive);
  return settings.AutoVolumeLabel == 'Y' && (drive == 'A' || drive == 'B');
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
void ShowCatalogFull(ScanScreen& s, int not_added) {
  ShowRefusal(s.ui, "    CATALOGUE FULL: " + std::to_string(s.catalog.Capacity) + " FILES",
              "    " + std::to_string(not_added) + " TAGGED FILES NOT ADDED");
}

}  // namespace

void WriteVolumeLabel(platform::Machine& m, std::int16_t drive, std::string_view text,
                      std::span<std::uint8_t, platform::kExtendedFcbSize> buffer) {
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

std::string WriteDiskNumberLabel(platform::Machine& m, const Catalog& catalog,
                                 const Settings& settings) {
  std::string label = std::to_string(catalog.NextDiskNumber);
  PadDiskNumber(label);
  std::array<std::uint8_t, platform::kExtendedFcbSize> block{};
  WriteVolumeLabel(m, static_cast<std::int16_t>(UpperDrive(settings.ActiveDrive) - 64), label,
                   block);
  return label;
}

void UpdateVolumeLabel(ScanScreen& s) {
  auto& m = s.ui.m();
  platform::GoToXY(m, 11, 6);
  platform::WriteText(m, "UPDATING VOLUME LABEL");
  platform::Present(m);  // writing a real diskette takes a moment
  s.scanner.ScanVolume = WriteDiskNumberLabel(m, s.catalog, s.settings);
}

bool MakeScanEntry(const Scanner& scanner, Catalog& catalog, int i) {
  return MakeScanEntry(scanner, catalog, i, std::string(40, ' '));
}

bool MakeScanEntry(const Scanner& scanner, Catalog& catalog, int i, std::string_view comment) {
  CatalogEntry entry;
  entry.DiskNumber = catalog.NextDiskNumber;
  entry.Listing =
      ListingFromDirectoryLine(scanner.list.ScanLines[static_cast<std::size_t>(i)].view());
  entry.Comment = comment;
  entry.VolumeLabel = scanner.ScanVolume.view();
  return AppendEntry(catalog, entry);
}

void AddTaggedFiles(ScanScreen& s, bool& done) {
  auto& m = s.ui.m();
  Catalog& catalog = s.catalog;
  const int count = s.scanner.list.ScanCount;
  auto& tags = s.scanner.list.ScanTags;
  const auto tagged = [&](int i) { return tags[static_cast<std::size_t>(i)] == 's'; };
  int first = 1;
  while (first <= count && !tagged(first)) ++first;
  if (first > count) return;
  // Refused before the label is written: when no file can be added, nothing changes.
  if (catalog.EntryCount() >= catalog.Capacity) {
    ShowCatalogFull(
        s, static_cast<int>(std::count(tags.begin() + first, tags.begin() + count + 1, 's')));
    return;
  }
  if (DiskNumbersExhausted(catalog)) {
    ShowRefusal(s.ui, "    DISK NUMBER " + std::to_string(INT16_MAX) + " IS IN USE",
                "    SET ANOTHER ON THE CONFIGURE SCREEN");
    return;
  }

  OpenBox(s.ui, 18, 5, 64, 17, "", kListBox);
  platform::ClearWindow(m);
  FillWindow(m, kMediumShade, Attr(kLightGray, kBlack));
  if (WritesLabels(s.settings)) UpdateVolumeLabel(s);
  platform::GoToXY(m, 15, 5);
  platform::WriteText(m, "ADDING FILES !!");
  platform::Present(m);
  catalog.CatalogChanged = true;
  for (int i = first; i <= count; ++i) {
    if (!tagged(i)) continue;
    if (!MakeScanEntry(s.scanner, catalog, i)) {
      // Lines not added keep their tags.
      ShowCatalogFull(
          s, static_cast<int>(std::count(tags.begin() + i, tags.begin() + count + 1, 's')));
      break;
    }
    tags[static_cast<std::size_t>(i)] = 'r';
  }
  catalog.NextDiskNumber = DiskNumberAfter(catalog.NextDiskNumber);
  done = true;
  CloseBox(s.ui);
}

}  // namespace katalox
