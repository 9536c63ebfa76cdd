/*
 * Picks a fixed-pitch font through fontconfig and readies it for cairo, one scaled font per
 * pairing of pitch and script, with a table from code page 437 bytes to glyph indexes. The
 * constructor does the work in order: match, measure one glyph, then scale so that its advance
 * fills the pitch's cell. The lookups afterwards only index what it stored, and a constructor that
 * stops early leaves face_ unassigned.
 */
#include "platform/printer/printer_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstring>

#include "platform/cp437.h"

namespace katalox::platform {

namespace {

// The print head's type in points: the body a little under the 1/6-inch line, so that box
// characters of successive lines just meet; the script glyphs half as tall, as the printers
// made them with half the dots, narrower and on the lower (subscript) or upper half.
constexpr double kBodySize = 11;
constexpr double kScriptSize = 6;
constexpr double kScriptWidth = 1;  // of the body's width
// Baselines count downwards in points: a subscript at 10.5 sits 1.5 below the body's 9, a
// superscript at 5.5 sits 3.5 above it.
constexpr double kBodyBaseline = 9;
constexpr double kSubBaseline = 10.5;
constexpr double kSuperBaseline = 5.5;
constexpr double kMeasureSize = 1000;

// Three slots per pitch, so script values must stay within 0 to 2: pitch value 1 with script value
// 2 gives slot 5.
int Index(Pitch pitch, Script script) {
  return static_cast<int>(pitch) * 3 + static_cast<int>(script);
}

// The caller owns the result and must destroy it. Cairo reports failure through the font's status,
// not by a null pointer.
cairo_scaled_font_t* MakeScaled(cairo_font_face_t* face, double sx, double sy) {
  cairo_matrix_t font_matrix;
  cairo_matrix_t ctm;
  cairo_matrix_init_scale(&font_matrix, sx, sy);
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* options = cairo_font_options_create();
  // Glyphs at exact positions and of exact widths: nothing snapped to a device grid.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &font_matrix, &ctm, options);
  cairo_font_options_destroy(options);
  return font;
}

}  // namespace

PrinterFont::PrinterFont() {
  if (FcInit() == FcFalse) return;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kPrinterFontFamily));
  FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // The match is the nearest font installed, not necessarily the family asked for, so the family
  // name is read back from it.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return;
  FcChar8* family = nullptr;
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
    std::strncpy(family_, reinterpret_cast<const char*>(family), sizeof family_ - 1);
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return;
  }

  cairo_scaled_font_t* measure = MakeScaled(face, kMeasureSize, kMeasureSize);
  if (cairo_scaled_font_status(measure) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(measure);
    cairo_font_face_destroy(face);
    return;
  }
  FT_Face ft = cairo_ft_scaled_font_lock_face(measure);
  if (ft != nullptr) {
    for (int code = 0; code < 256; ++code) {
      // A character the font lacks gets index 0, the font's missing-glyph shape.
      glyphs_[code] = FT_Get_Char_Index(ft, Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    }
    cairo_ft_scaled_font_unlock_face(measure);
  }
  cairo_glyph_t m{glyphs_['M'], 0, 0};
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(measure, &m, 1, &extents);
  cairo_scaled_font_destroy(measure);
  const double advance_per_em = extents.x_advance / kMeasureSize;
  // Written as a negated comparison so that a NaN advance is refused along with zero and negative
  // ones.
  if (ft == nullptr || !(advance_per_em > 0)) {
    cairo_font_face_destroy(face);
    return;
  }

  // From here the destructor releases the face; the failure paths above must do it themselves.
  face_ = face;
  for (const Pitch pitch : {Pitch::Pica, Pitch::Condensed}) {
    const double cell = CellWidth(pitch);
    // With an advance of 0.6 per em, a cell 7.2 wide would need a horizontal size of 12.
    const double body_x = cell / advance_per_em;
    fonts_[Index(pitch, Script::None)] = MakeScaled(face_, body_x, kBodySize);
    glyph_left_[Index(pitch, Script::None)] = 0;
    for (const Script script : {Script::Sub, Script::Super}) {
      fonts_[Index(pitch, script)] = MakeScaled(face_, body_x * kScriptWidth, kScriptSize);
      glyph_left_[Index(pitch, script)] = cell * (1 - kScriptWidth) / 2;
    }
  }
}

PrinterFont::~PrinterFont() {
  for (cairo_scaled_font_t* font : fonts_) {
    if (font != nullptr) cairo_scaled_font_destroy(font);
  }
  if (face_ != nullptr) cairo_font_face_destroy(face_);
}

// The font stays owned by this object, so callers must not destroy it.
cairo_scaled_font_t* PrinterFont::For(Pitch pitch, Script script) const {
  return fonts_[Index(pitch, script)];
}

double PrinterFont::GlyphLeft(Pitch pitch, Script script) const {
  return glyph_left_[Index(pitch, script)];
}

double PrinterFont::Baseline(Script script) {
  switch (script) {
    case Script::Sub:
      return kSubBaseline;
    case Script::Super:
      return kSuperBaseline;
    case Script::None:
      break;
  }
  return kBodyBaseline;
}

}  // namespace katalox::platform
