#pragma once
// The PDF faces' drawing, a module of its own (see module_loader.h): printer bytes in, through
// the dot-matrix interpreter, pages drawn with cairo in the printer's font out.  The program
// and the module meet only here, in plain types: neither a library type nor an exception
// crosses, so that the two may carry C++ run-times of their own.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "platform/printer/dot_matrix.h"
#include "platform/printer_face.h"

namespace katalox::platform {

// The bytes of one printer code text of the settings.
struct PdfCodeText {
  const char* bytes = nullptr;
  std::size_t size = 0;
};

// The code texts as they are passed, in this order.
inline constexpr std::string PrinterCodes::*kPdfCodeFields[] = {
    &PrinterCodes::condensed,     &PrinterCodes::normal,       &PrinterCodes::subscript_on,
    &PrinterCodes::subscript_off, &PrinterCodes::spacing_7_72, &PrinterCodes::spacing_1_8};
inline constexpr std::size_t kPdfCodeTexts = std::size(kPdfCodeFields);

struct PdfPages;

// What the module offers.  Errors are errno values; none of its functions throws.
struct PdfModule {
  // Starts a job's PDF, written to fd (which stays the caller's) as pages fill, each of the
  // geometry's size, the interpreter knowing the user's code texts.  nullptr with error set
  // when nothing can be drawn (ENOENT: no font; ENOMEM).
  PdfPages* (*begin)(int fd, const PageGeometry* geometry, const PdfCodeText* codes, int* error);
  // Feeds printer bytes as the job sent them; 0, or the errno of the first failure, which
  // every later call repeats.
  int (*feed)(PdfPages* pages, const std::uint8_t* bytes, std::size_t size);
  // The end of the job: the last page out and the file completed; 0 or an errno.
  int (*finish)(PdfPages* pages);
  // Lets go of the job, finished or not; one not finished writes nothing more.
  void (*end)(PdfPages* pages);
};

inline constexpr const char* kPdfModuleName = "pdf";
inline constexpr const char* kPdfModuleEntry = "katalox_pdf_module";
// Raised whenever PdfModule changes, so that a module of another build is refused.
inline constexpr std::uint32_t kPdfModuleVersion = 1;

}  // namespace katalox::platform

// The module's entry: its functions, or nullptr when version is not the module's own.
extern "C" const katalox::platform::PdfModule* katalox_pdf_module(std::uint32_t version);
