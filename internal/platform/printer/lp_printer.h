#pragma once
// LPT1 as "lp" or "lp QUEUE": each job is collected and handed to the system's lp command
// as one raw job when it ends.

#include <memory>
#include <optional>
#include <string>

#include "platform/printer_face.h"

namespace katalox::platform {

// The lp command is found on PATH when a job begins and started directly with an argument
// list ("-o raw", "-t TITLE", and "-d QUEUE" for a queue), never through a shell; the job's
// bytes reach it on its standard input and its own output goes nowhere near the screen.
// The job's end waits for lp without holding the program (kPrinterBusy), and giving the job
// up stops an lp that still runs.  lp missing fails the job at once (ENOENT); lp failing to
// start or ending with a non-zero status or a signal fails its end (EIO).
std::unique_ptr<PrinterFace> MakeLpPrinter(std::optional<std::string> queue);

}  // namespace katalox::platform
