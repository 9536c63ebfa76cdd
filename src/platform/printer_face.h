#pragma once
// One kind of place that printer bytes go to: a file, a printer device, an lp job, the
// headless stand-in of the tests.  A job is one report, one label or one test pattern.

#include <cstdint>
#include <span>
#include <string>

namespace katalox::platform {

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
  // Starts a job; 0, or an errno after which nothing of the job is written.
  virtual int BeginJob(const PrinterCodes& codes) = 0;
  // Passes the bytes on at once, so that a failure shows at the write that met it; 0 or an
  // errno.
  virtual int Write(std::span<const std::uint8_t> bytes) = 0;
  // Hands the job over (closes the file, submits the queued job); 0 or an errno.
  virtual int EndJob() = 0;
};

}  // namespace katalox::platform
