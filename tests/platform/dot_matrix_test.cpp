/*
 * Feeds bytes to a DotMatrixPrinter and checks the pages that come out: where characters land, in
 * which pitch and script, and where lines and forms break. Print runs one job: it feeds the writes
 * in order, calls Finish and collects the pages from the callback into a Printout. Printout breaks
 * the glyph runs into single marks or joins them into page text, and EffectOf boils a job down to
 * the look of one character and the distance to the next line. Lengths are in points, 72 to the
 * inch, and line_top grows down the page. The PrinterCodes given count as much as the bytes, since
 * they can give a sequence another meaning.
 */
#include "platform/printer/dot_matrix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/printer_codes.h"

namespace katalox::platform {
namespace {

using namespace std::string_literals;
using testing::kDefaultPrinterCodes;

// A printed character: its page (from 1), column cell and line.
struct Mark {
  int page;
  // The byte as it was sent, in the printer's code page and not in Unicode.
  char code;
  double x;
  double line_top;
  Pitch pitch;
  Script script;
};

// The pages of one job in the order the printer gave them out, with the lookups the checks use.
struct Printout {
  std::vector<PrintedPage> pages;
  std::vector<Mark> Marks() const {
    std::vector<Mark> marks;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      for (const GlyphRun& run : pages[p].runs) {
        for (std::size_t i = 0; i < run.codes.size(); ++i) {
          // A run has one pitch and one starting x, so character i stands i cells to its right: in
          // pica, with cells of 7.2 points, the third is at run.x + 14.4.
          marks.push_back({static_cast<int>(p + 1), run.codes[i],
                           run.x + static_cast<double>(i) * CellWidth(run.pitch), run.line_top,
                           run.pitch, run.script});
        }
      }
    }
    return marks;
  }
  // The first mark of that character.
  Mark Find(char code) const {
    for (const Mark& m : Marks()) {
      if (m.code == code) return m;
    }
    ADD_FAILURE() << "no " << code << " printed";
    // ADD_FAILURE does not leave the function, so a zeroed Mark goes back and the caller's checks
    // run on.
    return {};
  }
  // The characters of each page, lines apart by '\n', as they stand on the paper.
  std::string PageText(int page) const {
    std::string text;
    // Less than any place on the paper, so no '\n' comes before the first run.
    double line = -1;
    for (const GlyphRun& run : pages[static_cast<std::size_t>(page - 1)].runs) {
      // Only a change of line_top between runs adds a '\n'. Several blank lines in a row therefore
      // show as one break, and text printed over a line after a lone CR is joined to it.
      if (line >= 0 && run.line_top != line) text += '\n';
      line = run.line_top;
      text += run.codes;
    }
    return text;
  }
};

Printout Print(const std::vector<std::string>& writes, Paper paper = Paper::Letter,
               const PrinterCodes& codes = kDefaultPrinterCodes) {
  // Declared before the printer, whose callback holds a reference to it.
  Printout out;
  DotMatrixPrinter printer(GeometryOf(paper), codes,
                           [&](const PrintedPage& page) { out.pages.push_back(page); });
  for (const std::string& w : writes) {
    // One Feed for each write, so a test can cut a sequence between two calls. The bytes are
    // passed with their length, which lets NULs through.
    printer.Feed({reinterpret_cast<const std::uint8_t*>(w.data()), w.size()});
  }
  // Brings out the form still in the printer; text that no form feed follows would otherwise be
  // missing from the pages.
  printer.Finish();
  EXPECT_EQ(printer.pages_out(), static_cast<int>(out.pages.size()));
  return out;
}

// The whole job in one write on letter paper. Tests that need other paper or several writes call
// the overload above.
Printout Print(const std::string& bytes, const PrinterCodes& codes = kDefaultPrinterCodes) {
  return Print(std::vector<std::string>{bytes}, Paper::Letter, codes);
}

// L1 to Ln, each ended by CR LF, which leaves the head at the start of the line after the last.
std::string Lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "L" + std::to_string(i) + "\r\n";
  return s;
}

// Ten characters to the inch: 72 / 10 points.
constexpr double kPica = 7.2;
constexpr double kEps = 1e-6;

TEST(DotMatrixGeometry, EightyColumnsCentredOnLetterAndA4) {
  const PageGeometry letter = GeometryOf(Paper::Letter);
  EXPECT_DOUBLE_EQ(letter.width, 612);
  EXPECT_DOUBLE_EQ(letter.height, 792);
  // Eighty pica cells take 576 points, and half of the remaining 612 - 576 = 36 is the margin.
  EXPECT_DOUBLE_EQ(letter.left, 18);
  const PageGeometry a4 = GeometryOf(Paper::A4);
  EXPECT_NEAR(a4.width, 595.28, 0.01);
  EXPECT_NEAR(a4.height, 841.89, 0.01);
  EXPECT_NEAR(a4.left + kLineWidth + a4.left, a4.width, kEps);
  EXPECT_DOUBLE_EQ(CellWidth(Pitch::Pica) * 80, 576);
  // Characters per inch: 137 in 8 inches make about 17.1.
  EXPECT_NEAR(72 / CellWidth(Pitch::Condensed), 17.1, 0.05);
}

TEST(DotMatrixLines, CrLfLinesAtASixthOfAnInchAndColumnsAtATenth) {
  const Printout out = Print("AB  C\r\n\r\nD\r\n");
  const PageGeometry g = GeometryOf(Paper::Letter);
  ASSERT_EQ(out.pages.size(), 1u);
  EXPECT_NEAR(out.Find('A').x, g.left, kEps);
  // C follows two letters and two blanks, so it stands four cells from the margin, at 18 + 28.8 =
  // 46.8 points.
  EXPECT_NEAR(out.Find('C').x, g.left + 4 * kPica, kEps);
  EXPECT_NEAR(out.Find('A').line_top, g.top, kEps);
  EXPECT_NEAR(out.Find('D').line_top, g.top + 2 * 12, kEps);
  EXPECT_NEAR(out.Find('D').x, g.left, kEps);
}

TEST(DotMatrixLines, ALoneCrReturnsTheCarriageAndControlBytesAreNotDrawn) {
  // The BEL, 0x01, DEL and NUL between X and Y must not move the head either, so Y lands in the
  // second column.
  const Printout out = Print("abc\rX\x07\x01\x7f\0Y\r\n"s);
  EXPECT_EQ(out.PageText(1), "abcXY");
  EXPECT_NEAR(out.Find('X').x, out.Find('a').x, kEps) << "printed over the first column";
  EXPECT_NEAR(out.Find('X').line_top, out.Find('a').line_top, kEps);
  EXPECT_NEAR(out.Find('Y').x, out.Find('a').x + kPica, kEps);
}

TEST(DotMatrixLines, CodePageGlyphsAreKeptAsTheirBytes) {
  // Bytes from 0x80 up are drawn, unlike the control bytes, and are not turned into UTF-8.
  const Printout out = Print("\xc9\xcd\xbb\xb0\xdb\r\n");
  EXPECT_EQ(out.PageText(1), "\xc9\xcd\xbb\xb0\xdb");
}

TEST(DotMatrixLines, ALineLongerThanEightInchesGoesOnBelow) {
  // The 80 characters fill the 576 points exactly, so the b is the first that no longer fits.
  const Printout out = Print(std::string(80, 'a') + "b\r\n");
  EXPECT_NEAR(out.Find('b').x, GeometryOf(Paper::Letter).left, kEps);
  EXPECT_NEAR(out.Find('b').line_top, out.Find('a').line_top + 12, kEps);
  // Condensed, the same 8 inches hold 137 characters.
  const Printout condensed = Print("\x0f" + std::string(137, 'a') + "b\r\n");
  EXPECT_NEAR(condensed.Find('b').line_top, condensed.Find('a').line_top + 12, kEps);
}

TEST(DotMatrixPages, FormFeedsAndOverflowMakeThePages) {
  struct Case {
    const char* what;
    std::string bytes;
    Paper paper;
    int pages;
  };
  // At 12 points a line, 63 lines take 756 of the 792 points of a letter form, and the top margin
  // has the other 36. The line feed after the last of them and the form feed together end one
  // page, not two.
  const Case cases[] = {
      {"one page ended by a form feed", Lines(3) + "\f", Paper::Letter, 1},
      {"two pages", Lines(3) + "\f" + Lines(3) + "\f", Paper::Letter, 2},
      {"a form feed on an empty page still ejects it", "a\r\n\f\fb\r\n\f", Paper::Letter, 3},
      {"63 lines fill a letter form", Lines(63) + "\f", Paper::Letter, 1},
      {"the 64th runs onto the next", Lines(64) + "\f", Paper::Letter, 2},
      {"67 lines fill an A4 form", Lines(67) + "\f", Paper::A4, 1},
      {"the 68th runs onto the next", Lines(68) + "\f", Paper::A4, 2},
      {"200 full forms",
       [] {
         std::string s;
         for (int p = 0; p < 200; ++p) s += Lines(56) + "\f";
         return s;
       }(),
       Paper::Letter, 200},
      {"paper moved, nothing printed", "\r\n\r\n", Paper::Letter, 1},
      {"nothing at all", "", Paper::Letter, 1},
  };
  for (const Case& c : cases) {
    // The vector is spelled out to pick the overload that takes a paper.
    EXPECT_EQ(Print(std::vector<std::string>{c.bytes}, c.paper).pages.size(),
              static_cast<std::size_t>(c.pages))
        << c.what;
  }
}

TEST(DotMatrixPages, TextRunningOverTheBottomStartsTheNextFormAtItsTop) {
  // No form feed here: the second page comes out through Finish.
  const Printout out = Print(Lines(64));
  ASSERT_EQ(out.pages.size(), 2u);
  EXPECT_EQ(out.PageText(2), "L64");
  EXPECT_NEAR(out.pages[1].runs[0].line_top, GeometryOf(Paper::Letter).top, kEps);
  EXPECT_NEAR(out.pages[0].runs.back().line_top + 12, 792, kEps)
      << "the last line reaches the edge";
}

// What a character printed after the bytes looks like, and how far the next line is.
struct Effect {
  Pitch pitch;
  Script script;
  double spacing;
};

// Prints X after the codes and Y one line feed later, so the spacing is the one in force when X's
// line ends. Find takes the first match, so the bytes passed in must not print an X or Y of their
// own.
Effect EffectOf(const std::string& codes_then, const PrinterCodes& codes = kDefaultPrinterCodes) {
  const Printout out = Print(codes_then + "X\r\nY\r\n", codes);
  const Mark x = out.Find('X');
  return {x.pitch, x.script, out.Find('Y').line_top - x.line_top};
}

TEST(DotMatrixCodes, TheSettingsCodesAndTheCommonCommands) {
  struct Case {
    const char* what;
    std::string bytes;
    Pitch pitch;
    Script script;
    double spacing;
  };
  // ESC 3 n moves n/216 inch, or n/3 points: \x24 is 36 and gives 12, while \x1b is 27 and gives
  // 9, taken as a number although it is also the ESC byte. After ESC S a NUL gives subscript but
  // the digit '0' superscript. Literals are split after \x1b where a hex digit follows, as the
  // escape would otherwise swallow it.
  const Case cases[] = {
      {"nothing", "", Pitch::Pica, Script::None, 12},
      {"the default condensed code",
       "\x1b"
       "B\x03",
       Pitch::Condensed, Script::None, 12},
      {"condensed, then the normal code",
       "\x1b"
       "B\x03\x1b@",
       Pitch::Pica, Script::None, 12},
      {"subscript on", "\x1bS\0"s, Pitch::Pica, Script::Sub, 12},
      {"subscript on and off", "\x1bS\0\x1bT"s, Pitch::Pica, Script::None, 12},
      {"7/72 inch",
       "\x1b"
       "1",
       Pitch::Pica, Script::None, 7},
      {"1/8 inch",
       "\x1b"
       "1\x1b"
       "0",
       Pitch::Pica, Script::None, 9},
      {"SI", "\x0f", Pitch::Condensed, Script::None, 12},
      {"ESC SI", "\x1b\x0f", Pitch::Condensed, Script::None, 12},
      {"SI then DC2", "\x0f\x12", Pitch::Pica, Script::None, 12},
      {"ESC @ resets all",
       "\x0f\x1bS\x01\x1b"
       "1\x1b@"s,
       Pitch::Pica, Script::None, 12},
      {"ESC S 1", "\x1bS\x01", Pitch::Pica, Script::Sub, 12},
      {"ESC S '1'", "\x1bS1", Pitch::Pica, Script::Sub, 12},
      {"ESC S '0' is the upper half", "\x1bS0", Pitch::Pica, Script::Super, 12},
      {"ESC 2",
       "\x1b"
       "0\x1b"
       "2",
       Pitch::Pica, Script::None, 12},
      {"ESC 3 n in 216ths",
       "\x1b"
       "3\x24",
       Pitch::Pica, Script::None, 12},
      {"ESC 3 36",
       "\x1b"
       "3\x1b",
       Pitch::Pica, Script::None, 9},
      {"ESC A n in 72nds",
       "\x1b"
       "A\x0a",
       Pitch::Pica, Script::None, 10},
      {"ESC ! with the condensed bit", "\x1b!\x04", Pitch::Condensed, Script::None, 12},
  };
  for (const Case& c : cases) {
    const Effect e = EffectOf(c.bytes);
    EXPECT_EQ(e.pitch, c.pitch) << c.what;
    EXPECT_EQ(e.script, c.script) << c.what;
    EXPECT_NEAR(e.spacing, c.spacing, kEps) << c.what;
  }
}

TEST(DotMatrixCodes, WhateverTheUserSetTheCodesToTheyAreKnownByTheirBytes) {
  PrinterCodes codes = kDefaultPrinterCodes;
  codes.condensed = "\x1b\x0f";  // "27,15"
  codes.normal = "\x1b\x12";     // not a command the printer knows by itself
  codes.subscript_on = "\x1b[S";
  codes.subscript_off = "\x1b[T";
  codes.spacing_7_72 = "\x1bZ";  // a bit image command to any other printer
  codes.spacing_1_8 = "\x1cZZ";
  EXPECT_EQ(EffectOf("\x1b\x0f", codes).pitch, Pitch::Condensed);
  // Every EffectOf starts a new printer, so a code that undoes another has to come in the same
  // bytes as the one it undoes.
  EXPECT_EQ(EffectOf("\x1b\x0f\x1b\x12", codes).pitch, Pitch::Pica);
  EXPECT_EQ(EffectOf("\x1b[S", codes).script, Script::Sub);
  EXPECT_EQ(EffectOf("\x1b[S\x1b[T", codes).script, Script::None);
  EXPECT_NEAR(EffectOf("\x1bZ", codes).spacing, 7, kEps);
  EXPECT_NEAR(EffectOf("\x1bZ\x1cZZ", codes).spacing, 9, kEps);
  EXPECT_EQ(Print("\x1bZ\x1cZZok\r\n", codes).PageText(1), "ok") << "no code byte is drawn";
}

TEST(DotMatrixCodes, TwoTextsWithTheSameBytesDoBoth) {
  PrinterCodes codes = kDefaultPrinterCodes;
  codes.subscript_off = "\x1b@";  // the same as the normal code
  // Condensed and subscript are both switched on, and the single ESC @ has to end both.
  const Effect e = EffectOf(
      "\x1b"
      "B\x03\x1bS\0\x1b@"s,
      codes);
  EXPECT_EQ(e.pitch, Pitch::Pica);
  EXPECT_EQ(e.script, Script::None);
}

TEST(DotMatrixCodes, ACodeBeginningWithAPrintableCharacterIsPrintedAsText) {
  PrinterCodes codes = kDefaultPrinterCodes;
  codes.condensed = "A";  // "65": would make every A vanish
  // Taken as a code, each A would vanish and the B come out condensed.
  const Printout out = Print("ABA\r\n", codes);
  EXPECT_EQ(out.PageText(1), "ABA");
  EXPECT_EQ(out.Find('B').pitch, Pitch::Pica);
}

TEST(DotMatrixCodes, OtherEscapeSequencesAreSkippedWithTheirParameters) {
  // ESC W and ESC - take one byte each. ESC * takes a mode and a two-byte count, low byte first,
  // here 3, so abc is image data and y is text; ESC K has the count alone and skips qq. The stops
  // of ESC B run to the NUL. ESC ( U skips one counted byte, a \x0a that must not feed a line, and
  // ESC O takes nothing.
  const Printout out = Print("\x1bW\x01w\x1b-1x\x1b*\x00\x03\x00"s + "abcy\x1b" + "B12\0z"s +
                             "\x1bK\x02\x00qqE\x1b(U\x01\x00\x0a"s + "F\x1bOG\r\n");
  EXPECT_EQ(out.PageText(1), "wxyzEFG");
}

TEST(DotMatrixCodes, TabStopsEndWhereTheyStopRising) {
  PrinterCodes none;  // the printer alone: ESC B is its vertical tab stops
  // 3 and 5 rise and 2 does not, so the list is over before the letters.
  EXPECT_EQ(Print("\x1b"s + "B\x03\x05\x02" + "ab\r\n", none).PageText(1), "ab");
  // Here a and b, 0x61 and 0x62, go on rising after 5 and are taken as stops; the CR, 0x0D, is
  // lower and ends the list.
  EXPECT_EQ(Print("\x1b"s + "B\x03\x05" + "ab\r\ncd\r\n", none).PageText(1), "cd")
      << "rising bytes are tab stops still";
  EXPECT_EQ(Print("\x1b"s + "D\x08\x10\0"s + "ab\r\n", none).PageText(1), "ab");
}

TEST(DotMatrixCodes, ACodeCutByTheEndOfAWriteIsJoinedWithTheNext) {
  PrinterCodes codes = kDefaultPrinterCodes;
  // ESC B \x03 is spread over three writes and ESC 3 n over another three. The \x1b that opens the
  // last write is the number 27, not a new sequence, and sets 27/216 inch, or 9 points.
  const Printout out = Print({"a\x1b", "B",
                              "\x03"
                              "b\x1b",
                              "3",
                              "\x1b"
                              "c\r\nd\r\n"},
                             Paper::Letter, codes);
  EXPECT_EQ(out.PageText(1), "abc\nd");
  EXPECT_EQ(out.Find('b').pitch, Pitch::Condensed);
  EXPECT_NEAR(out.Find('d').line_top - out.Find('c').line_top, 9, kEps);
}

TEST(DotMatrixCodes, AJobEndingInsideASequencePrintsNothingOfIt) {
  // The B is a printable byte, so it would show on the page if the bytes held back were let out as
  // text at the end.
  EXPECT_EQ(Print("ok\x1b"
                  "B\x01")
                .PageText(1),
            "ok");
  EXPECT_EQ(Print("ok\x1b*\x00\xff").PageText(1), "ok");
}

TEST(DotMatrixLabels, ALabelInSubscriptAtSevenSeventySecondsAsTheLabelPrinterSendsIt) {
  std::string label = "\x1bS\0"s +
                      "\x1b"
                      "1";
  label += "A.TXT         B.TXT\r\nC.TXT         \r\n";
  // Spacing goes to 1/8 inch and subscript ends before the blank lines, which move the paper but
  // leave no trace in the page text.
  label +=
      "\x1b"
      "0\x1bT";
  for (int i = 0; i < 5; ++i) label += "\r\n";
  const Printout out = Print(label);
  ASSERT_EQ(out.pages.size(), 1u);
  EXPECT_EQ(out.PageText(1), "A.TXT         B.TXT\nC.TXT         ");
  EXPECT_EQ(out.Find('A').script, Script::Sub);
  // 7 points, because the line feed between the two rows comes while 7/72 inch is still set.
  EXPECT_NEAR(out.Find('C').line_top - out.Find('A').line_top, 7, kEps);
}

}  // namespace
}  // namespace katalox::platform
