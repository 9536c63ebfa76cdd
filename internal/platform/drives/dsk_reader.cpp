// Inside the archival module: images read through libdsk, which the program has checked.

// libdsk.h uses size_t without including its header.
// clang-format off
#include <cstddef>
#include <libdsk.h>
// clang-format on

#include <algorithm>
#include <new>

#include "platform/drives/archival_module.h"

namespace katalox::platform {

struct DskImage {
  DSK_PDRIVER driver = nullptr;
  DSK_GEOMETRY geometry{};
  Stepping stepping;
};

namespace {

extern "C" void NoReport(const char*) {}
extern "C" void NoReportEnd() {}

void Close(DskImage* image) {
  if (image->driver != nullptr) dsk_close(&image->driver);
  delete image;
}

DskImage* Open(const char* name, const char* driver, const Stepping* stepping,
               DskGeometry* geometry) {
  // The library reports progress on the terminal unless told otherwise.
  dsk_reportfunc_set(NoReport, NoReportEnd);
  auto* image = new (std::nothrow) DskImage;
  if (image == nullptr) return nullptr;
  image->stepping = *stepping;
  if (dsk_open(&image->driver, name, driver, nullptr) != DSK_ERR_OK) {
    image->driver = nullptr;
    Close(image);
    return nullptr;
  }
  dsk_set_retry(image->driver, 1);
  DSK_GEOMETRY& g = image->geometry;
  if (dsk_getgeom(image->driver, &g) != DSK_ERR_OK) {
    Close(image);
    return nullptr;
  }
  // The library learns the geometry from the boot sector, or from the image's tracks, of
  // which a double-stepped one holds twice the diskette's.
  if (stepping->step != 1) g.dg_cylinders = std::min(g.dg_cylinders, stepping->cylinders);
  *geometry = {g.dg_secsize, g.dg_cylinders, g.dg_heads, g.dg_sectors};
  return image;
}

// On a double-stepped image a sector is read from the drive's track that holds it, which the
// library's own sector numbering does not know.
bool Read(DskImage* image, std::uint64_t sector, std::uint8_t* out) {
  const auto logical = static_cast<dsk_lsect_t>(sector);
  if (image->stepping.step == 1)
    return dsk_lread(image->driver, &image->geometry, out, logical) == DSK_ERR_OK;
  dsk_pcyl_t cylinder = 0;
  dsk_phead_t head = 0;
  dsk_psect_t number = 0;
  if (dg_ls2ps(&image->geometry, logical, &cylinder, &head, &number) != DSK_ERR_OK) return false;
  const dsk_pcyl_t track = cylinder * image->stepping.step;
  int deleted = 0;
  return dsk_xread(image->driver, &image->geometry, out, track, head,
                   image->stepping.drive_numbers ? track : cylinder, head, number,
                   image->geometry.dg_secsize, &deleted) == DSK_ERR_OK &&
         deleted == 0;
}

constexpr ArchivalModule kModule = {Open, Read, Close};

}  // namespace

}  // namespace katalox::platform

extern "C" [[gnu::visibility("default")]] const katalox::platform::ArchivalModule*
katalox_archival_module(std::uint32_t version) {
  using namespace katalox::platform;
  return version == kArchivalModuleVersion ? &kModule : nullptr;
}
