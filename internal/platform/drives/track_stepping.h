#pragma once
// How a diskette's cylinders lie on the tracks of its image.  A 40-track diskette read in an
// 80-track drive (double-stepped) finds each of the diskette's tracks on every second track
// of the drive's, and beside it a copy or an empty track.  Pure.

#include <cstdint>
#include <span>

namespace katalox::platform {

// A track as an image records it: the drive's cylinder and head, and the cylinder number
// that its sectors carry.
struct TrackIds {
  std::uint8_t cylinder = 0;
  std::uint8_t head = 0;
  std::uint8_t id_cylinder = 0;
  std::uint16_t sectors = 0;
};

struct Stepping {
  // The diskette's cylinder c lies on the image's track c * step.
  unsigned step = 1;
  // Whether its sectors carry the drive's cylinder number there, not c.
  bool drive_numbers = false;
  // The cylinders of the diskette that the image holds.
  unsigned cylinders = 0;
};

// Double-stepped when every track with sectors is the diskette's: its sectors number it
// half the drive's cylinder (each number on two tracks, or on one and an empty one beside
// it); or the drive's numbers, with sectors on even cylinders only.  Single-stepped else.
Stepping SteppingOf(std::span<const TrackIds> tracks);

}  // namespace katalox::platform
