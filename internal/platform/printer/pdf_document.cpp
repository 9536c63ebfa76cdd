/*
 * Draws pages of positioned glyph runs on a cairo PDF surface, whose output comes back through
 * WriteOut into a buffer and from there to the descriptor. The first failure stays in error_, and
 * from then on AddPage draws nothing and WriteOut refuses data. Finish has to come after the last
 * page, since cairo completes the PDF only then.
 */
#include "platform/printer/pdf_document.h"

#include <cairo-pdf.h>

#include "platform/cp437.h"
#include "platform/write_all.h"

namespace katalox::platform {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

PdfDocument::PdfDocument(int fd, const PageGeometry& geometry) : fd_(fd) {
  // WriteOut never lets the buffer grow past this size, so its insert needs no new memory and
  // cannot throw through cairo's C code.
  buffer_.reserve(kBufferSize);
  if (!font_.ok()) {
    error_ = ENOENT;  // no font at all: nothing could be drawn
    return;
  }
  surface_ = cairo_pdf_surface_create_for_stream(&PdfDocument::WriteOut, this, geometry.width,
                                                 geometry.height);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "katalox");
  cr_ = cairo_create(surface_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS && error_ == 0) error_ = ENOMEM;
}

PdfDocument::~PdfDocument() {
  if (cr_ != nullptr) cairo_destroy(cr_);
  if (surface_ != nullptr) {
    // A document given up half-way writes nothing more.
    if (!finished_ && error_ == 0) error_ = ECANCELED;
    cairo_surface_destroy(surface_);
  }
}

void PdfDocument::AddPage(const PrintedPage& page) {
  if (error_ != 0) return;
  cairo_set_source_rgb(cr_, 0, 0, 0);
  for (const GlyphRun& run : page.runs) {
    const double cell = CellWidth(run.pitch);
    const double left = run.x;
    const double baseline = run.line_top + PrinterFont::Baseline(run.script);
    glyphs_.clear();
    clusters_.clear();
    text_.clear();
    // Each code becomes one glyph and one cluster, which ties the glyph to its UTF-8 bytes so that
    // the PDF's text can be searched: a one-byte letter gives {1, 1}, a three-byte box character
    // {3, 1}. The position is i times the cell, so columns do not drift with the font's own
    // advances.
    for (std::size_t i = 0; i < run.codes.size(); ++i) {
      const auto code = static_cast<std::uint8_t>(run.codes[i]);
      const std::size_t before = text_.size();
      AppendUtf8(text_, Cp437ToUnicode(code));
      glyphs_.push_back({font_.Glyph(code), left + static_cast<double>(i) * cell, baseline});
      clusters_.push_back({static_cast<int>(text_.size() - before), 1});
    }
    if (glyphs_.empty()) continue;
    cairo_set_scaled_font(cr_, font_.For(run.pitch, run.script));
    cairo_show_text_glyphs(cr_, text_.data(), static_cast<int>(text_.size()), glyphs_.data(),
                           static_cast<int>(glyphs_.size()), clusters_.data(),
                           static_cast<int>(clusters_.size()), cairo_text_cluster_flags_t{});
  }
  cairo_show_page(cr_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS && error_ == 0) error_ = EIO;
}

int PdfDocument::Finish() {
  if (finished_) return error_;
  finished_ = true;
  if (surface_ != nullptr) {
    // The context goes before its surface is finished, and the null keeps the destructor from
    // destroying it again. Finishing sends cairo's remaining output through WriteOut, so the last
    // Flush must follow it.
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS && error_ == 0) error_ = EIO;
  }
  if (error_ == 0) error_ = Flush();
  return error_;
}

cairo_status_t PdfDocument::WriteOut(void* closure, const unsigned char* data,
                                     unsigned int length) {
  auto* self = static_cast<PdfDocument*>(closure);
  if (self->error_ != 0) return CAIRO_STATUS_WRITE_ERROR;
  // With 65,000 bytes held, another 1,000 would pass 65,536, so the held bytes go out first. A
  // piece as large as the whole buffer is then written directly, still in order.
  if (self->buffer_.size() + length > kBufferSize) {
    self->error_ = self->Flush();
    if (self->error_ != 0) return CAIRO_STATUS_WRITE_ERROR;
  }
  if (length >= kBufferSize) {
    self->error_ = WriteAll(self->fd_, {data, length});
  } else {
    self->buffer_.insert(self->buffer_.end(), data, data + length);
  }
  return self->error_ == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

int PdfDocument::Flush() {
  const int e = WriteAll(fd_, std::span<const std::uint8_t>(buffer_));
  buffer_.clear();
  return e;
}

}  // namespace katalox::platform
