#pragma once
// The six printer codes as they stand in a fresh dks.cfg, for the printer faces' tests.

#include <string>

#include "platform/printer_face.h"

namespace katalox::testing {

inline const platform::PrinterCodes kDefaultPrinterCodes{
    "\x1b"
    "B\x03",
    "\x1b@",
    std::string("\x1bS\0", 3),
    "\x1bT",
    "\x1b"
    "1",
    "\x1b"
    "0"};

}  // namespace katalox::testing
