#include "platform/printer/printer_font.h"

#include <cairo-ft.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace katalox::platform {

namespace {

// The print head's type in points: the body a little under the 1/6-inch line, so that box
// characters of successive lines just meet; the script glyphs about half as tall and as
// wide as the cell, as the printers made them with half the dots, on the lower (subscript)
// or the upper half of the line.
constexpr double kBodySize = 11;
constexpr double kScriptSize = 6;
constexpr double kBodyBaseline = 9;
constexpr double kSubBaseline = 10.5;
constexpr double kSuperBaseline = 5.5;
constexpr double kMeasureSize = 1000;

int Index(Pitch pitch, Script script) {
  return static_cast<int>(pitch) * 3 + static_cast<int>(script);
}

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

// The font file as Debian's fonts-dejavu-core installs it, or where other systems keep it.
std::optional<std::string> FindFontFile() {
  const char* env = std::getenv("XDG_DATA_DIRS");
  const std::string_view dirs = env != nullptr && *env != 0 ? env : "/usr/local/share:/usr/share";
  const char* const places[] = {"/fonts/truetype/dejavu/", "/fonts/dejavu/", "/fonts/TTF/"};
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir(dirs.substr(start, end == std::string_view::npos ? end : end - start));
    for (const char* place : places) {
      const std::string file = dir + place + kPrinterFontFile;
      if (!dir.empty() && ::access(file.c_str(), R_OK) == 0) return file;
    }
    if (end == std::string_view::npos) return std::nullopt;
    start = end + 1;
  }
}

// The FreeType face lives as long as cairo's font face, which cairo may keep in its caches
// after the last PDF is done with it.
struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};
const cairo_user_data_key_t kFreeTypeFaceKey{};

void ReleaseFreeTypeFace(void* data) {
  auto* ft = static_cast<FreeTypeFace*>(data);
  if (ft->face != nullptr) FT_Done_Face(ft->face);
  if (ft->library != nullptr) FT_Done_FreeType(ft->library);
  delete ft;
}

cairo_font_face_t* LoadFace(const std::string& file, char (&family)[64]) {
  auto* ft = new FreeTypeFace;
  if (FT_Init_FreeType(&ft->library) != 0 ||
      FT_New_Face(ft->library, file.c_str(), 0, &ft->face) != 0) {
    ReleaseFreeTypeFace(ft);
    return nullptr;
  }
  if (ft->face->family_name != nullptr) {
    std::strncpy(family, ft->face->family_name, sizeof family - 1);
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft->face, 0);
  if (cairo_font_face_set_user_data(face, &kFreeTypeFaceKey, ft, ReleaseFreeTypeFace) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    ReleaseFreeTypeFace(ft);
    return nullptr;
  }
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return nullptr;
  }
  return face;
}

}  // namespace

PrinterFont::PrinterFont() {
  const std::optional<std::string> file = FindFontFile();
  if (!file) return;
  cairo_font_face_t* face = LoadFace(*file, family_);
  if (face == nullptr) return;

  cairo_scaled_font_t* measure = MakeScaled(face, kMeasureSize, kMeasureSize);
  if (cairo_scaled_font_status(measure) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(measure);
    cairo_font_face_destroy(face);
    return;
  }
  FT_Face ft = cairo_ft_scaled_font_lock_face(measure);
  if (ft != nullptr) {
    for (int code = 0; code < 256; ++code) {
      glyphs_[code] = FT_Get_Char_Index(ft, Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    }
    cairo_ft_scaled_font_unlock_face(measure);
  }
  cairo_glyph_t m{glyphs_['M'], 0, 0};
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(measure, &m, 1, &extents);
  cairo_scaled_font_destroy(measure);
  const double advance_per_em = extents.x_advance / kMeasureSize;
  if (ft == nullptr || !(advance_per_em > 0)) {
    cairo_font_face_destroy(face);
    return;
  }

  face_ = face;
  for (const Pitch pitch : {Pitch::Pica, Pitch::Condensed}) {
    const double cell = CellWidth(pitch);
    const double body_x = cell / advance_per_em;
    fonts_[Index(pitch, Script::None)] = MakeScaled(face_, body_x, kBodySize);
    for (const Script script : {Script::Sub, Script::Super}) {
      fonts_[Index(pitch, script)] = MakeScaled(face_, body_x, kScriptSize);
    }
  }
}

PrinterFont::~PrinterFont() {
  for (cairo_scaled_font_t* font : fonts_) {
    if (font != nullptr) cairo_scaled_font_destroy(font);
  }
  if (face_ != nullptr) cairo_font_face_destroy(face_);
}

cairo_scaled_font_t* PrinterFont::For(Pitch pitch, Script script) const {
  return fonts_[Index(pitch, script)];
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
