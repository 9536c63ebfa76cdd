#pragma once
// The printer's type: the CP437 glyphs of a monospaced font with the box and block
// characters (DejaVu Sans Mono, read with FreeType from its file), scaled for each style.

#include <cairo.h>

#include <array>
#include <cstdint>

#include "platform/printer/dot_matrix.h"

namespace katalox::platform {

inline constexpr const char* kPrinterFontFamily = "DejaVu Sans Mono";
inline constexpr const char* kPrinterFontFile = "DejaVuSansMono.ttf";

class PrinterFont {
 public:
  PrinterFont();
  ~PrinterFont();
  PrinterFont(const PrinterFont&) = delete;
  PrinterFont& operator=(const PrinterFont&) = delete;

  // The font for characters of that style; its advance is the style's cell.
  cairo_scaled_font_t* For(Pitch pitch, Script script) const;
  // Where the baseline of a glyph of that style lies below the top of the print line.
  static double Baseline(Script script);
  // The font's glyph for a CP437 code; 0 (the font's "missing" glyph) when it has none.
  unsigned long Glyph(std::uint8_t code) const { return glyphs_[code]; }
  // The family of the font file found.
  const char* family() const { return family_; }
  bool ok() const { return face_ != nullptr; }

 private:
  static constexpr int kPitches = 2;
  static constexpr int kScripts = 3;
  cairo_font_face_t* face_ = nullptr;
  std::array<cairo_scaled_font_t*, kPitches * kScripts> fonts_{};
  std::array<unsigned long, 256> glyphs_{};
  char family_[64] = {};
};

}  // namespace katalox::platform
