// The PDF module's entry: a job drawn through the dot-matrix interpreter into a PdfDocument.

#include "platform/printer/pdf_module.h"

#include <cerrno>
#include <memory>
#include <span>
#include <string>

#include "platform/printer/pdf_document.h"

namespace katalox::platform {

// The printer's callback captures this and draws into document, so the object must stay at one
// address, and document is declared first to be built before the printer and destroyed after it.
struct PdfPages {
  PdfPages(int fd, const PageGeometry& geometry, const PrinterCodes& codes)
      : document(fd, geometry),
        printer(geometry, codes, [this](const PrintedPage& page) { document.AddPage(page); }) {}

  PdfDocument document;
  DotMatrixPrinter printer;
  int error = 0;  // a failure of the module's own (memory), which the document cannot hold
};

namespace {

PrinterCodes CodesOf(const PdfCodeText* texts) {
  PrinterCodes codes;
  // Each text is copied with its size, so a zero byte inside a printer code does not cut it short.
  for (std::size_t i = 0; i < kPdfCodeTexts; ++i) {
    (codes.*kPdfCodeFields[i]).assign(texts[i].bytes, texts[i].size);
  }
  return codes;
}

int ErrorOf(const PdfPages& pages) {
  return pages.error != 0 ? pages.error : pages.document.error();
}

PdfPages* Begin(int fd, const PageGeometry* geometry, const PdfCodeText* codes, int* error) {
  try {
    auto pages = std::make_unique<PdfPages>(fd, *geometry, CodesOf(codes));
    if (const int e = pages->document.error(); e != 0) {
      *error = e;
      return nullptr;
    }
    // From here the caller owns the job and must give it back through End, even after a failure.
    return pages.release();
  } catch (...) {
    *error = ENOMEM;
    return nullptr;
  }
}

int Feed(PdfPages* pages, const std::uint8_t* bytes, std::size_t size) {
  if (ErrorOf(*pages) != 0) return ErrorOf(*pages);
  try {
    pages->printer.Feed(std::span<const std::uint8_t>(bytes, size));
  } catch (...) {
    pages->error = ENOMEM;
  }
  return ErrorOf(*pages);
}

int Finish(PdfPages* pages) {
  try {
    // After a failure the interpreter is not asked for its last page, but the document is still
    // finished below so that cairo's objects are closed in order.
    if (ErrorOf(*pages) == 0) pages->printer.Finish();
  } catch (...) {
    pages->error = ENOMEM;
  }
  const int e = pages->document.Finish();
  return pages->error != 0 ? pages->error : e;
}

void End(PdfPages* pages) {
  delete pages;
}

constexpr PdfModule kModule = {Begin, Feed, Finish, End};

}  // namespace

}  // namespace katalox::platform

// Exported under an unmangled C name so that it can be looked up by kPdfModuleEntry; a different
// version gets nullptr before any function of the table can be called.
extern "C" [[gnu::visibility("default")]] const katalox::platform::PdfModule* katalox_pdf_module(
    std::uint32_t version) {
  using namespace katalox::platform;
  return version == kPdfModuleVersion ? &kModule : nullptr;
}
