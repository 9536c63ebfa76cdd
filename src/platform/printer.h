#pragma once
// LPT1: where printer output goes, as the LPT1 line of devices.cfg names it, and the jobs
// that carry it there.  Bytes go out unchanged; a line end is CR LF, a form feed byte 12.
//
// LPT1 values: a path (a file, appended to; a printer device such as /dev/usb/lp0, opened
// for writing and never created), or a word that names a face kind followed by its
// arguments ("lp" or "lp QUEUE": one raw job for the system's lp command per report or
// label; "pdf DIR" or "lp-pdf [QUEUE]", each with an optional last word a4 or letter: the
// job drawn into a PDF as a dot-matrix printer would have printed it, a file in DIR or an
// ordinary lp job).  Without an LPT1 line the output is appended to "lpt1.prn" in the
// program directory.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/printer_face.h"

namespace katalox::platform {

inline constexpr const char* kDefaultPrinterFile = "lpt1.prn";
inline constexpr std::uint8_t kFormFeed = 12;

// Why an LPT1 value cannot be used, or empty when it can.  devices.cfg refuses such a line.
std::string CheckPrinterValue(std::string_view value);

// The face the machine's LPT1 names (m.printer when a test has put one there is not made
// here).  Nothing is opened until a job begins.
std::unique_ptr<PrinterFace> MakePrinterFace(const Machine& m);

// One job on LPT1: begun when made, ended by End or, failing that, when destroyed.  After a
// failure the job writes nothing more and every later write reports the same error.
class PrintJob {
 public:
  // codes: the bytes of the settings' printer code texts, for the faces that draw the page.
  explicit PrintJob(Machine& m, const PrinterCodes& codes = {});
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  bool Write(std::string_view bytes);           // as they are
  bool WriteLine(std::string_view bytes = {});  // then CR LF, in the same write
  bool FormFeed();
  // Hands the job over; false when that or anything before it failed.
  bool End();
  // The errno of the first failure, 0 while none.
  int error() const { return error_; }

 private:
  std::unique_ptr<PrinterFace> owned_;
  PrinterFace* face_ = nullptr;
  int error_ = 0;
  bool ended_ = false;
};

}  // namespace katalox::platform
