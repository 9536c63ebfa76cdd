#pragma once
// The archival images that libdsk reads (TeleDisk, CopyQM, CPCEMU, ApriDisk), a module of
// their own (see module_loader.h): the program checks an image whole before the module is
// even opened, and hands the module only what passed.  Plain types only cross, as in
// pdf_module.h.

#include <cstdint>

#include "platform/drives/track_stepping.h"

namespace katalox::platform {

// A diskette's geometry as the library learns it.
struct DskGeometry {
  std::uint64_t sector_size = 0;
  std::uint32_t cylinders = 0;
  std::uint32_t heads = 0;
  std::uint32_t sectors = 0;  // per track
};

struct DskImage;

struct ArchivalModule {
  // Opens the image file name (one the program keeps open) with libdsk's driver and learns
  // its geometry from its boot sector or its tracks: of a double-stepped image, the
  // diskette's (stepping).  nullptr when the library refuses the file.
  DskImage* (*open)(const char* name, const char* driver, const Stepping* stepping,
                    DskGeometry* geometry);
  // Reads sector (from 0, in the geometry's order) of the diskette into out, which has room
  // for one; false for a sector the image does not hold, cannot give or marks deleted.
  bool (*read)(DskImage* image, std::uint64_t sector, std::uint8_t* out);
  void (*close)(DskImage* image);
};

inline constexpr const char* kArchivalModuleName = "archival";
inline constexpr const char* kArchivalModuleEntry = "katalox_archival_module";
// Raised whenever ArchivalModule changes, so that a module of another build is refused.
inline constexpr std::uint32_t kArchivalModuleVersion = 1;

}  // namespace katalox::platform

// The module's entry: its functions, or nullptr when version is not the module's own.
extern "C" const katalox::platform::ArchivalModule* katalox_archival_module(std::uint32_t version);
