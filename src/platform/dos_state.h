#pragma once
// The disk operating system's own per-run state.

#include <cstdint>
#include <memory>

#include "platform/disk_fault.h"

namespace katalox::platform {

struct ArchivalImage;

struct DosState {
  // The disk transfer address: the buffer the control-block services work in.
  std::uint8_t* transfer_address = nullptr;
  // The archival image read last, kept open while its file stays the same, so that a walk
  // of its tree decodes it once.
  std::shared_ptr<ArchivalImage> archival;
  // Why the last FindFirst found nothing, which its FindNexts keep.
  DiskFault search_fault = DiskFault::kNone;
};

}  // namespace katalox::platform
