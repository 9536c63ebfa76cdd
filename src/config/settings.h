/*
 * Holds the user's settings as plain values whose initialisers are usable defaults, so a fresh
 * object is complete before anything is read. Reading dks.cfg then replaces only the members its
 * lines supply.
 */
#pragma once
// The user's settings, kept in dks.cfg.

#include <cstdint>
#include <string>

#include "common/short_string.h"
#include "screen/colors.h"

namespace katalox {

// The declaration order differs from the file's: EditNormal stands first here but is the fifth
// colour line in dks.cfg, so the reader and the writer name each field instead of looping over the
// struct.
struct ColorScheme {
  std::uint8_t EditNormal = Attr(kYellow, kBlack);
  std::uint8_t EditHighlightTagged = Attr(kBlack, kRed);
  std::uint8_t EditHighlighted = Attr(kBlack, kLightGray);
  std::uint8_t EditTagged = Attr(kBlack, kGreen);
  std::uint8_t EditStatus = Attr(kBlack, kCyan);
  std::uint8_t FilesNormal = Attr(kYellow, kBlack);
  std::uint8_t FilesHighlight = Attr(kGreen, kBlack);
  std::uint8_t FilesTagged = Attr(kBlack, kRed);

  bool operator==(const ColorScheme&) const = default;
};

struct Settings {
  char ActiveDrive = 'A';
  ShortString<127> StartPath{":\\"};  // ":\" ... "\"
  ShortString<15> FileMask{"*.*"};
  std::int16_t AttributeMask = 39;
  std::int16_t PrintSelection = 2;  // the print menu's selection code
  std::int16_t ReservedA = 15;
  std::int16_t ReservedB = 0;
  ShortString<15> CondensedCode{"27,66,3"};
  ShortString<15> NormalCode{"27,64"};
  char AutoVolumeLabel = 'N';
  char CheckSnow = 'N';
  char IncludeSubdirs = 'N';
  char SortOrder = 'F';
  ColorScheme Colors;
  ShortString<15> SubscriptOnCode{"27,83,0"};
  ShortString<15> SubscriptOffCode{"27,84"};
  ShortString<15> Spacing772Code{"27,49"};
  ShortString<15> Spacing18Code{"27,48"};
  std::uint8_t LabelGap = 5;
};

}  // namespace katalox
