#pragma once
// One kind of place that printer bytes go to: a file, a printer device, an lp job, the
// headless stand-in of the tests.  A job is one report, one label or one test pattern.
//
// No operation of a face waits for the printer: what would have to wait reports
// kPrinterBusy, and the job (PrintJob) calls it again once WaitOn() is ready, with the
// keyboard live meanwhile and a time-out on a printer that makes no progress.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/device.h"

namespace katalox::platform {

// A face's answer for "not yet: call again once WaitOn() is ready".
inline constexpr int kPrinterBusy = EAGAIN;

// The bytes of the six printer code texts of the settings, as the job sends them: the faces
// that draw the page (PDF) know the user's printer by them; the others pass bytes on as
// they are.
struct PrinterCodes {
  std::string condensed;
  std::string normal;
  std::string subscript_on;
  std::string subscript_off;
  std::string spacing_7_72;
  std::string spacing_1_8;
  bool operator==(const PrinterCodes&) const = default;
};

class PrinterFace {
 public:
  virtual ~PrinterFace() = default;
  // Starts a job; title says what it is ("katalox label 0012") to a print system that shows
  // or files jobs by title.  0, kPrinterBusy (called again with the same arguments), or an
  // errno after which nothing of the job is written.
  virtual int BeginJob(const PrinterCodes& codes, const std::string& title) = 0;
  // Passes on at once what the printer takes of bytes now and adds its length to taken: 0
  // when all of it went, kPrinterBusy when the rest has to wait, or an errno.
  virtual int Write(std::span<const std::uint8_t> bytes, std::size_t& taken) = 0;
  // Hands the job over (closes the file, submits the queued job); 0, kPrinterBusy while the
  // handing over goes on (lp still running), or an errno.
  virtual int EndJob() = 0;
  // What becomes ready when a busy operation can go on; none (fd -1): try again shortly.
  virtual WakeFd WaitOn() const { return {}; }
  // Gives up the job at once, without waiting: what the printer has not taken is dropped and
  // an lp still running is stopped.  Also the end of a job that has failed.
  virtual void AbandonJob() = 0;
};

}  // namespace katalox::platform
