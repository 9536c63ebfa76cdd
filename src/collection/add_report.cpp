/*
 * Turns the counts of an --add run into the text the user reads. ProgressText makes one line from
 * a snapshot taken during the run. SummaryText works from the finished AddOutcome and adds a
 * sentence only where that part of the outcome has something to tell. Both only read what they are
 * given, and the names of images and catalogues go through PrintableName before they are joined
 * in.
 */
#include "collection/add_report.h"

#include "catalog/catalog.h"
#include "catalog/text_padding.h"
#include "collection/host_names.h"

namespace katalox::collection {

namespace {

constexpr int kBarCells = 20;

std::string Disk(std::int16_t number) {
  std::string text = std::to_string(number);
  PadDiskNumber(text);
  return text;
}

// Only exactly 1 takes the singular, so 0 gives "0 disks".
std::string Count(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string ProgressText(const AddProgress& progress, std::int64_t elapsed_ms) {
  // A run that found no images has total 0; dividing by 1 instead gives an empty bar, while the
  // text still says 0/0.
  const int total = progress.total > 0 ? progress.total : 1;
  // Widened to 64 bits before multiplying, and rounded down: 412 of 1000 gives 8240 / 1000 = 8
  // cells. done must stay within 0 to total, or the count of dashes would go negative and turn
  // into a huge size.
  const int filled = static_cast<int>(std::int64_t{progress.done} * kBarCells / total);
  std::string text = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(kBarCells - filled), '-') + "]  ";
  text += std::to_string(progress.done) + "/" + std::to_string(progress.total) + " images  ";
  text += Count(progress.files, "file", "files") + "  ";
  // Images per second since the start, skipped ones included, rounded down: 412 in 2005 ms gives
  // 205. At 0 ms the rate is 0, which avoids dividing by zero.
  const std::int64_t rate = elapsed_ms > 0 ? std::int64_t{progress.done} * 1000 / elapsed_ms : 0;
  text += std::to_string(rate) + "/s";
  if (!progress.current.empty()) text += "  " + PrintableName(progress.current);
  return text;
}

std::string SummaryText(const AddOutcome& o) {
  const std::string catalogue = PrintableName(o.catalogue);
  std::string text;
  // The disk numbers mean something only once a disk was added, so this case does not use them.
  // Such a run can still have a stop or skipped places to tell, so the text goes on below.
  if (o.disks == 0) {
    text += "Nothing was added; " +
            (o.new_catalogue ? "no catalogue " + catalogue + " was made"
                             : catalogue + " is as it was") +
            ".\n";
  } else {
    text += "Added " + Count(o.disks, "disk", "disks") + " (" +
            (o.disks == 1 ? "number " + Disk(o.first_disk)
                          : "numbers " + Disk(o.first_disk) + " to " + Disk(o.last_disk)) +
            ") with " + Count(o.files, "file", "files") + " to " +
            (o.new_catalogue ? "the new catalogue " : "") + catalogue + ".\n";
  }
  if (o.label && o.disks > 0) {
    text +=
        "Wrote the disk number as the volume label of " + Count(o.labels_written, "disk", "disks");
    if (o.labels_refused > 0) {
      text += "; " + Count(o.labels_refused, "disk", "disks") +
              " could not take it (read-only images, folders), and their entries record "
              "it all the same";
    }
    text += ".\n";
  }
  for (const std::string& shown : o.cut_short) {
    text += PrintableName(shown) + ": " + std::to_string(o.most_lines) +
            " files were added, the most one disk holds; any more on it were left out.\n";
  }
  switch (o.stop) {
    case AddStop::kNone:
      break;
    case AddStop::kCatalogueFull:
      // The hint about ENTRIES appears only while the capacity is below the largest one, where
      // raising it can still help.
      text += "The catalogue is full: " + PrintableName(o.stopped_at) + " has " +
              Count(o.stopped_files, "file", "files") + ", and " +
              Count(o.room, "entry is", "entries are") + " left of " + std::to_string(o.capacity) +
              "; it and the images after it were not added (" +
              Count(o.not_added, "image", "images") + ")" +
              (o.capacity < kLargestCatalogCapacity
                   ? ". ENTRIES in devices.cfg raises the limit, up to " +
                         std::to_string(kLargestCatalogCapacity)
                   : std::string()) +
              ".\n";
      break;
    case AddStop::kNumbersExhausted:
      text += "Disk number 32767, the last, is in use: " + PrintableName(o.stopped_at) +
              " and the images after it were not added (" + Count(o.not_added, "image", "images") +
              ").\n";
      break;
  }
  if (!o.skipped.empty()) {
    text += "Skipped " + Count(static_cast<int>(o.skipped.size()), "image", "images") + ":\n";
    for (const SkippedPlace& skip : o.skipped)
      text += "  " + PrintableName(skip.shown) + ": " + skip.reason + "\n";
  }
  if (o.other_files > 0) {
    text += Count(o.other_files, "other file", "other files") + " in the folders " +
            (o.other_files == 1 ? "is" : "are") + " no disk image katalox can read.\n";
  }
  return text;
}

}  // namespace katalox::collection
