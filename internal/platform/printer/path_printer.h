#pragma once
// LPT1 as a path: a file that each job is appended to, or a printer device.

#include <filesystem>
#include <memory>

#include "platform/printer_face.h"

namespace katalox::platform {

// A character device, or anything under /dev/, is opened for writing and never created, so
// that a printer that is not there is an error rather than a new file in its place.  Any
// other path is a file, created when missing and appended to.  Writes never wait: a printer
// or FIFO that takes nothing makes them kPrinterBusy, a FIFO whose reader has gone EPIPE
// (never SIGPIPE).
std::unique_ptr<PrinterFace> MakePathPrinter(std::filesystem::path path);

}  // namespace katalox::platform
