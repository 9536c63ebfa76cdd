#pragma once
// Printed pages drawn into a PDF with cairo, written to an open file as they come, the
// printer's font embedded.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/printer/dot_matrix.h"
#include "platform/printer/printer_font.h"

namespace katalox::platform {

class PdfDocument {
 public:
  // Writes to fd, which stays the caller's.  Every page has the geometry's size.
  PdfDocument(int fd, const PageGeometry& geometry);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  void AddPage(const PrintedPage& page);
  // Completes the file and writes out what is left; 0 or the errno of the first failure.
  int Finish();
  // The errno of the first failure so far, 0 while none.
  int error() const { return error_; }

 private:
  static cairo_status_t WriteOut(void* closure, const unsigned char* data, unsigned int length);
  int Flush();

  int fd_;
  int error_ = 0;
  std::vector<unsigned char> buffer_;
  PrinterFont font_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  bool finished_ = false;
  // Kept between pages to spare the allocations.
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
  std::string text_;
};

}  // namespace katalox::platform
