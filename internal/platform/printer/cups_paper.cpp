/*
 * Asks libcups for a queue's default sheet and offers the answer through a table of functions. The
 * exported entry gives out the table, whose QueuePaper wraps CupsQueuePaper. That tries the
 * queue's media option first, then the printer's own description. Both routes end in SheetOf,
 * which turns libcups' sizes into points and drops those PaperSheet refuses.
 */
#include "platform/printer/cups_paper.h"

#include <cups/cups.h>

#include <string_view>

#include "platform/printer/queue_paper_module.h"

namespace katalox::platform {

namespace {

// libcups counts in hundredths of a millimetre, 2540 to the inch: A4's width of 21000 becomes
// about 595.28 points.
constexpr double kPointsPerHundredthMm = 72.0 / 2540;

std::optional<SheetSize> SheetOf(int width, int length) {
  const SheetSize sheet{width * kPointsPerHundredthMm, length * kPointsPerHundredthMm};
  if (!PaperSheet(sheet)) return std::nullopt;
  return sheet;
}

bool QueuePaper(const char* queue, double* width, double* height) {
  // No exception leaves through the table: it becomes false, with width and height untouched.
  try {
    const std::optional<SheetSize> sheet =
        CupsQueuePaper(queue != nullptr ? std::optional<std::string>(queue) : std::nullopt);
    if (!sheet) return false;
    *width = sheet->width;
    *height = sheet->height;
    return true;
  } catch (...) {
    return false;
  }
}

constexpr QueuePaperModule kModule = {QueuePaper};

}  // namespace

std::optional<SheetSize> SheetOfMedia(const std::string& media) {
  std::string_view rest = media;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string word(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const pwg_media_t* size = pwgMediaForPWG(word.c_str());
    if (size == nullptr) size = pwgMediaForLegacy(word.c_str());
    if (size == nullptr) size = pwgMediaForPPD(word.c_str());
    // The first known name decides, even when SheetOf refuses its size; later words are not tried.
    if (size != nullptr) return SheetOf(size->width, size->length);
  }
  return std::nullopt;
}

std::optional<SheetSize> CupsQueuePaper(const std::optional<std::string>& queue) {
  cups_dest_t* dest =
      cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue ? queue->c_str() : nullptr, nullptr);
  if (dest == nullptr) return std::nullopt;
  std::optional<SheetSize> sheet;
  // The queue's default media reaches its options as "media", as an lpoptions choice does.
  if (const char* media = cupsGetOption("media", dest->num_options, dest->options)) {
    sheet = SheetOfMedia(media);
  }
  // Also reached when the option was there but gave no usable sheet.
  if (!sheet) {
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
      cups_size_t size{};
      if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size) != 0) {
        sheet = SheetOf(size.width, size.length);
      }
      cupsFreeDestInfo(info);
    }
  }
  // Freed last, since media points into dest's options.
  cupsFreeDests(1, dest);
  return sheet;
}

}  // namespace katalox::platform

extern "C" [[gnu::visibility("default")]] const katalox::platform::QueuePaperModule*
katalox_queue_paper_module(std::uint32_t version) {
  using namespace katalox::platform;
  // A null here reaches OpenModule's caller as ELIBBAD.
  return version == kQueuePaperModuleVersion ? &kModule : nullptr;
}
