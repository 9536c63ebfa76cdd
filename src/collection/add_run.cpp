/*
 * Adds disk images to a catalogue without a screen, saving all the added disks in one write or
 * none. RunAdd checks its arguments, takes the lock, reads the settings, the capacity and the
 * catalogue, then scans one image after another into the catalogue in memory and writes the file
 * at the end. The lock must come before the reading, or the save could overwrite entries another
 * katalox saved in between; the capacity must too, because it bounds the reading. An AddOutcome
 * gathers what became of the images and gives the summary and the exit status.
 */
#include "collection/add_run.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "catalog/catalog_file.h"
#include "catalog/catalog_ops.h"
#include "catalog/catalog_records.h"
#include "catalog/catalogue_lock.h"
#include "collection/host_names.h"
#include "collection/image_search.h"
#include "config/settings_file.h"
#include "config/start_up_settings.h"
#include "platform/device_config.h"
#include "platform/dos_services.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/program_exit.h"
#include "platform/screenless_machine.h"
#include "scanner/scan_list.h"
#include "scanner/scanner.h"
#include "scanner/whole_disk.h"

namespace katalox::collection {

namespace {

bool AtRoot(const Settings& s) {
  // StartPath carries no drive letter, so the root is just a colon and a backslash.
  return s.StartPath.view() == ":\\";
}

// Why a disk that could be told gave no files: the cause the scan's last search met.
std::string NoFilesReason(platform::DiskFault fault, const Settings& s,
                          platform::DriveContents contents) {
  const std::string start(s.StartPath.view());
  // No fault means the search itself worked and matched nothing, so the reason names the mask and
  // the start path: mask *.TXT with path :\GAMES gives "no files match *.TXT in :\GAMES, where
  // dks.cfg starts".
  if (fault == platform::DiskFault::kNone) {
    const std::string_view mask = s.FileMask.view();
    std::string reason = mask == "*.*" ? "no files" : "no files match " + std::string(mask);
    return reason + (AtRoot(s) ? " on it" : " in " + start + ", where dks.cfg starts");
  }
  // Below the root, a missing path points to the start directory in the settings; at the root the
  // setting explains nothing, so FaultReason answers.
  if (fault == platform::DiskFault::kPathNotFound && !AtRoot(s))
    return "no directory " + start + ", where dks.cfg starts";
  return FaultReason(fault, contents);
}

// The names of the catalogue --add writes: the file, its backup, and how messages name it.
struct CatalogueFile {
  std::string name;
  std::string backup;
  std::string shown;  // in messages and the summary
};

CatalogueFile FileOf(const CataloguePlace& place) {
  CatalogueFile file;
  // Without a named catalogue the usual file name serves, and messages show that bare name instead
  // of a full path.
  file.name = place.named ? place.name : kCatalogFileName;
  file.backup = CatalogBackupNameFor(file.name);
  file.shown = place.named ? place.Path().string() : file.name;
  return file;
}

// Reads the catalogue into catalog; false with err set when it cannot be used.  new_one:
// there is none yet.
bool LoadCatalogue(platform::Machine& m, Catalog& catalog, const CataloguePlace& place,
                   const CatalogueFile& file, bool& new_one, std::string& err) {
  const std::optional<std::filesystem::path> found = platform::FindFile(m, file.name);
  // FILE is the file as spelt: another spelling beside it is another file.
  if (place.named && found && found->filename() != file.name) {
    err = "no catalogue " + file.shown + " (" + found->filename().string() +
          " is another file); nothing was added";
    return false;
  }
  const int capacity = catalog.Capacity;
  std::vector<std::uint8_t> bytes;
  // The limit is one entry past the capacity, so a file one entry too long can still be read and
  // is then caught by its record count. Either way the user gets the same message.
  const platform::FileStatus read = platform::ReadWholeFile(
      m, file.name, bytes, (static_cast<std::size_t>(capacity) + 1) * kEntrySize, true);
  new_one = read.error == ENOENT;
  // Tested before ok(), which would make an error of it: a missing file only means an empty
  // catalogue, and the save at the end creates the file if a disk was added.
  if (new_one) return true;
  if (read.error == EFBIG || RecordCount(bytes) > static_cast<std::size_t>(capacity)) {
    err =
        file.shown + " holds more than " + std::to_string(capacity) + " entries" +
        (capacity < kLargestCatalogCapacity ? "; ENTRIES in devices.cfg raises the limit, up to " +
                                                  std::to_string(kLargestCatalogCapacity)
                                            : std::string()) +
        "; nothing was added";
    return false;
  }
  if (!read.ok()) {
    err = "cannot " + read.step + " " + file.shown + ": " + platform::ErrorText(read.error) +
          "; nothing was added";
    return false;
  }
  // The screen would drop a partial record at the next save: here nothing is dropped.
  if (bytes.size() % kEntrySize != 0) {
    err = file.shown + " is damaged: its " + std::to_string(bytes.size()) +
          " bytes end in a partial record; nothing was added";
    return false;
  }
  CatalogFromBytes(bytes, catalog);
  return true;
}

// The places skipped when found and those skipped when read, in the order of the images.
std::vector<SkippedPlace> InImageOrder(std::vector<SkippedPlace> found,
                                       const std::vector<SkippedPlace>& read) {
  found.insert(found.end(), read.begin(), read.end());
  // The sort is stable and the found places stand first, so on equal positions they stay first: a
  // place found with after 3 comes before the image of index 3 that could not be read.
  std::stable_sort(found.begin(), found.end(),
                   [](const SkippedPlace& a, const SkippedPlace& b) { return a.after < b.after; });
  return found;
}

}  // namespace

int RunAdd(const AddRequest& request, const CataloguePlace& place,
           const std::filesystem::path& current_dir, std::string& out, std::string& err,
           const ProgressReport& progress) {
  std::optional<std::string> comment;
  if (request.comment) {
    // Checked before the lock and any reading, so a bad comment ends the run with nothing touched.
    comment = CommentCellsExactly(*request.comment);
    if (!comment) {
      err = "--comment holds a character a comment cannot show";
      return kAddNothingSaved;
    }
  }
  if (place.name.empty()) {
    err = "cannot add to " + place.dir.string() + ": it is a folder, not a catalogue file";
    return kAddNothingSaved;
  }
  const CatalogueFile file = FileOf(place);

  // Held to the end: no other katalox saves this catalogue meanwhile.
  platform::FileLock lock;
  const std::filesystem::path written_at =
      place.named ? place.Path() : platform::PathForWrite(place.dir, file.name);
  const CatalogueLockTry locked = LockCatalogue(written_at, "katalox --add", lock);
  if (locked.outcome != platform::FileLock::Outcome::kTaken) {
    err = locked.problem + "; nothing was added";
    if (locked.outcome == platform::FileLock::Outcome::kHeld)
      err += ", try again once it has ended";
    return kAddNothingSaved;
  }

  // The machine without a screen, and what the screen program would hold of its own.
  const auto machine = platform::MakeScreenlessMachine(place.dir);
  platform::Machine& m = *machine;
  Settings settings;
  Catalog catalog;
  Scanner scanner;
  SetStartUpSettings(settings, catalog);
  try {
    if (!LoadSettingsFile(m, settings)) SetDefaultSettings(settings);
  } catch (const platform::ProgramExit& stop) {
    err = stop.message + "; nothing was added";
    return kAddNothingSaved;
  }
  // Set after the settings are loaded, so a drive they give cannot replace it; the loop below puts
  // each image in this drive.
  settings.ActiveDrive = kImageDrive;
  // ENTRIES as the screen program would read it beside this catalogue.
  try {
    catalog.Capacity = CatalogCapacityOf(platform::LoadDeviceConfig(place.dir));
  } catch (const platform::DeviceConfigError& e) {
    err = e.Message() + "; nothing was added";
    return kAddNothingSaved;
  }

  AddOutcome outcome;
  outcome.catalogue = file.shown;
  outcome.label = request.label;
  outcome.capacity = catalog.Capacity;
  outcome.most_lines = ScanCapacity;
  if (!LoadCatalogue(m, catalog, place, file, outcome.new_catalogue, err)) return kAddNothingSaved;

  ImageSearch found = FindImages(m, request.places, request.folder, current_dir);
  outcome.other_files = found.other_files;
  const int total = static_cast<int>(found.images.size());
  std::vector<SkippedPlace> unread;
  int done = 0;
  for (; done < total; ++done) {
    const FoundImage& image = found.images[static_cast<std::size_t>(done)];
    if (progress) progress({done, total, outcome.files, image.shown});
    // The images take turns in one drive, whose slot is its letter's distance from A. The path
    // must be set before ReadWholeDisk, which gets no image of its own.
    m.config.drives[kImageDrive - 'A'] = image.path.string();
    const int lines = ReadWholeDisk(m, scanner, settings);
    // An image without files uses up no disk number. Its index is kept as its position, so
    // InImageOrder can merge it with the places skipped during the search.
    if (lines == 0) {
      unread.push_back({image.shown,
                        NoFilesReason(platform::LastSearchFault(m), settings, image.contents),
                        static_cast<std::size_t>(done)});
      continue;
    }
    const int room = outcome.capacity - catalog.EntryCount();
    // A disk goes in whole or not at all, and the first that does not fit ends the run, even if a
    // later one is smaller. With 10 images and done at 7, not_added is 3: this image and the two
    // after it. When both limits are met, the full catalogue is the one reported.
    if (lines > room || DiskNumbersExhausted(catalog)) {
      outcome.stop = lines > room ? AddStop::kCatalogueFull : AddStop::kNumbersExhausted;
      outcome.stopped_at = image.shown;
      outcome.stopped_files = lines;
      outcome.room = room;
      outcome.not_added = total - done;
      break;
    }
    // Taken before AddWholeDisk, which may move NextDiskNumber on.
    const std::int16_t number = catalog.NextDiskNumber;
    const bool labelled = AddWholeDisk(m, scanner, catalog, settings, request.label,
                                       comment ? *comment : CommentCells(image.name));
    if (outcome.disks == 0) outcome.first_disk = number;
    outcome.last_disk = number;
    ++outcome.disks;
    outcome.files += lines;
    // The count alone cannot tell a disk that just fills the scan from one that holds more, so
    // both are listed here.
    if (lines == ScanCapacity) outcome.cut_short.push_back(image.shown);
    if (request.label) ++(labelled ? outcome.labels_written : outcome.labels_refused);
  }
  // After a stop, done is still the index of the image that did not fit, so the last report can
  // read 7/10; the empty name leaves the image out of the line.
  if (progress) progress({done, total, outcome.files, {}});
  outcome.skipped = InImageOrder(std::move(found.skipped), unread);

  // With no disk added the file is not written, so an existing catalogue keeps its bytes and no
  // new one is made.
  if (outcome.disks > 0) {
    // What a save killed half-way left behind; this run holds the lock, so none is live.
    platform::RemoveLeftoverTemporaries(m, {file.name, file.backup});
    const platform::FileStatus saved = WriteCatalogFile(m, catalog, file.name, file.backup);
    if (!saved.ok()) {
      err = "the catalogue was not saved: " + saved.Describe() + "; nothing was added, " +
            file.shown + " is as it was";
      // Labels go onto the images during the loop, before this save, so a failed save does not
      // take them back and the message has to say so.
      if (request.label && outcome.labels_written > 0) err += " (the volume labels written stay)";
      return kAddNothingSaved;
    }
  }
  out = SummaryText(outcome);
  return outcome.Status();
}

}  // namespace katalox::collection
