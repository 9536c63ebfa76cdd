#pragma once
// Why a drive's directory search found nothing, beyond its error code: what a screen names
// when a diskette cannot be read.

#include <cstdint>

namespace katalox::platform {

enum class DiskFault : std::uint8_t {
  kNone,                 // it worked, or found only nothing to match
  kNoSuchDrive,          // the letter is in no devices.cfg (nor, for A: and B:, a floppy drive)
  kNoSuchPlace,          // devices.cfg maps the letter to a path where nothing is
  kNoPermission,         // the place may not be read
  kNotReady,             // a drive without its diskette, or a place that is no image or directory
  kReadFault,            // the medium, or a sector the image keeps, cannot be read
  kNotDos,               // sectors without a FAT file system: a diskette of another system
  kUnknownFormat,        // a file in no image format katalox knows
  kDamagedImage,         // an image file, or the file system in it, that contradicts itself
  kDamagedDiskette,      // the same on a device
  kPathNotFound,         // the path names no directory there
  kNoImageModule,        // the module that reads an image of this format is not installed
  kImageModuleUnusable,  // it is there but cannot be loaded: a library it needs is missing
};

}  // namespace katalox::platform
