#pragma once
// A continuous-form dot-matrix printer of the PC's time, as a pure interpreter: printer bytes
// in, pages of positioned CP437 glyph runs out.  It knows the common printer commands and,
// first of all, the user's own code texts of the settings, whatever bytes they were set to.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/printer_face.h"

namespace katalox::platform {

enum class Paper { Letter, A4 };

inline constexpr double kInch = 72;               // lengths are in points
inline constexpr double kLineWidth = 8 * kInch;   // 80 columns at 10 characters per inch
inline constexpr double kLineHeight = kInch / 6;  // the print head's reach: one line at 1/6 inch
// The paper was aligned so that the first line of each form prints half an inch below the
// perforation, clear of the margin that today's printers cannot reach.
inline constexpr double kTopOfForm = kInch / 2;

// Lengths in points (1/72 inch), measured from the sheet's top-left corner.
struct PageGeometry {
  double width = 0;
  double height = 0;
  double left = 0;  // left edge of column 1: the 8-inch line centred on the sheet
  double top = 0;   // top of the first line of a form: where the paper was aligned
};

// A sheet of any size (points), the line centred on it as on the named papers.
inline PageGeometry GeometryOfSheet(double width, double height) {
  return {width, height, (width - kLineWidth) / 2, kTopOfForm};
}
inline PageGeometry GeometryOf(Paper paper) {
  if (paper == Paper::A4) return GeometryOfSheet(210 / 25.4 * kInch, 297 / 25.4 * kInch);
  return GeometryOfSheet(8.5 * kInch, 11 * kInch);
}

enum class Pitch : std::uint8_t { Pica, Condensed };
enum class Script : std::uint8_t { None, Sub, Super };

// Width of one character cell.
double CellWidth(Pitch pitch);

// Characters of one style on one print line, one cell after another.
struct GlyphRun {
  double x = 0;         // left edge of the first cell
  double line_top = 0;  // top of the print line: the head's position
  Pitch pitch = Pitch::Pica;
  Script script = Script::None;
  std::string codes;  // CP437 bytes, one cell each; spaces included, never control bytes
};

struct PrintedPage {
  std::vector<GlyphRun> runs;
};

class DotMatrixPrinter {
 public:
  // Each page goes to page_out as soon as the paper has left it.
  DotMatrixPrinter(PageGeometry geometry, PrinterCodes codes,
                   std::function<void(const PrintedPage&)> page_out);

  void Feed(std::span<const std::uint8_t> bytes);
  // The end of the job: bytes held back as the start of a command are taken as they are,
  // and the last page comes out unless nothing was printed on it since the last form feed
  // (the paper waiting in the printer); a job that printed nothing still gives one page.
  void Finish();
  int pages_out() const { return pages_out_; }

 private:
  enum class Action : std::uint8_t {
    Condensed,
    Normal,
    SubscriptOn,
    SubscriptOff,
    Spacing772,
    Spacing18
  };
  struct UserCode {
    std::string bytes;
    std::vector<Action> actions;  // two texts may well hold the same bytes
  };

  // Interprets what begins at data[i]; returns the bytes taken, or 0 when more bytes are
  // needed to tell (never when final).
  std::size_t Step(std::span<const std::uint8_t> data, std::size_t i, bool final);
  std::size_t PrinterStep(std::span<const std::uint8_t> data, std::size_t i, bool final);
  std::size_t Escape(std::span<const std::uint8_t> data, std::size_t i, bool final);
  void Apply(Action action);
  void Reset();
  void Draw(std::uint8_t code);
  void LineFeed(double by);
  void NewPage();

  PageGeometry geometry_;
  std::vector<UserCode> codes_;  // longest first
  std::function<void(const PrintedPage&)> page_out_;
  bool settings_only_ = false;      // reading a code of the settings for what it sets
  std::vector<std::uint8_t> held_;  // the start of a command cut off at the end of a write
  PrintedPage page_;
  int pages_out_ = 0;
  double x_ = 0;  // from the left margin
  double y_ = 0;  // from the top of the sheet
  double spacing_ = kLineHeight;
  Pitch pitch_ = Pitch::Pica;
  Script script_ = Script::None;
};

}  // namespace katalox::platform
