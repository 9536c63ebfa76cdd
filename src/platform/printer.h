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
#include <functional>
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

// Why a job failed, where its errno alone does not say: what a screen names under its
// printer error.  The PDF faces draw through a module of their own (module_loader.h).
enum class PrinterFault : std::uint8_t {
  kNone,
  kNoPdfModule,        // the PDF module is not installed
  kPdfModuleUnusable,  // it is there but cannot be loaded: a library it needs is missing
};

// Called when a key is waiting while a job waits for the printer: true to go on waiting,
// false to give the job up.
using KeyWhileWaiting = std::function<bool()>;

// One job on LPT1: begun when made and handed over by End; one destroyed before End is given
// up, nothing of it handed over.  After a failure the job writes nothing more and every later
// write reports the same error.
//
// Where the printer does not take the bytes at once the job waits for it, with the screen
// shown and the keyboard read: a key that arrives goes to on_key, which may give the job up
// (ECANCELED, abandoned()).  A printer that takes nothing for the LPT1 time-out of
// devices.cfg fails the job with ETIMEDOUT.  Nothing a printer does raises a signal here.
class PrintJob {
 public:
  // codes: the bytes of the settings' printer code texts, for the faces that draw the page;
  // title: what the job is ("katalox label 0012"), for a print system that shows it.
  explicit PrintJob(Machine& m, const PrinterCodes& codes = {}, std::string_view title = {},
                    KeyWhileWaiting on_key = {});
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
  PrinterFault fault() const;
  // Given up by on_key while it waited: no printer fault to report.
  bool abandoned() const { return abandoned_; }

 private:
  // Calls step until it is done with the printer, waiting while it reports kPrinterBusy;
  // step tells of progress through its argument.  False once the job has failed.
  template <typename Step>
  bool Drive(Step step);
  // One wait for the face, or for a key; false when the job failed meanwhile.
  bool Await(std::int64_t& since);
  void GiveUp(int error);

  Machine& m_;
  std::unique_ptr<PrinterFace> owned_;
  PrinterFace* face_ = nullptr;
  KeyWhileWaiting on_key_;
  int error_ = 0;
  bool ended_ = false;
  bool abandoned_ = false;
};

}  // namespace katalox::platform
