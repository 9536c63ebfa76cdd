/*
 * Runs pdfinfo and pdftotext through the shell and picks numbers and words out of their printed
 * text. The parsing goes line by line and relies on the layout of those tools' output; a number
 * whose key is absent reads as 0.
 */
#include "support/pdf_reader.h"

#include <cstdlib>
#include <sstream>

#include "support/tmux_shell.h"

namespace katalox::testing {

// Both tools are needed; command -v prints nothing for one that is not found.
bool PopplerInstalled() {
  return !Shell("command -v pdftotext").empty() && !Shell("command -v pdfinfo").empty();
}

namespace {

// The number after key in text, or 0.
double NumberAfter(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return 0;
  return std::strtod(text.c_str() + at + key.size(), nullptr);
}

}  // namespace

PdfInfo ReadPdfInfo(const std::filesystem::path& pdf) {
  PdfInfo info;
  const std::string out = Shell("pdfinfo " + Quote(pdf.string()));
  for (const std::string& line : SplitLines(out)) {
    // Matching at position 0 accepts the label only at the start of a line.
    if (line.rfind("Pages:", 0) == 0) info.pages = static_cast<int>(NumberAfter(line, ":"));
    if (line.rfind("Page size:", 0) == 0) {
      // From "Page size: 595 x 842 pts" the number after the colon is 595, where strtod stops at
      // the space, and the one after " x " is 842.
      info.width = NumberAfter(line, ":");
      info.height = NumberAfter(line, " x ");
    }
  }
  return info;
}

std::string PdfLayoutText(const std::filesystem::path& pdf) {
  return Shell("pdftotext -layout " + Quote(pdf.string()) + " -");
}

std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf) {
  std::vector<PdfWord> words;
  const std::string out = Shell("pdftotext -bbox " + Quote(pdf.string()) + " -");
  int page = 0;
  for (const std::string& line : SplitLines(out)) {
    // Counting before looking for words gives those after the first page tag page 1.
    if (line.find("<page ") != std::string::npos) ++page;
    const std::size_t open = line.find("<word ");
    if (open == std::string::npos) continue;
    const std::size_t text = line.find('>', open);
    const std::size_t close = line.find("</word>", open);
    if (text == std::string::npos || close == std::string::npos) continue;
    // The text runs from just after the tag's '>' up to "</word>": for ">Total</word>" close -
    // text - 1 is 5. Entities such as &amp; stay as written.
    words.push_back({page, NumberAfter(line, "xMin=\""), NumberAfter(line, "yMin=\""),
                     NumberAfter(line, "xMax=\""), NumberAfter(line, "yMax=\""),
                     line.substr(text + 1, close - text - 1)});
  }
  return words;
}

std::vector<std::string> WordLines(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(text)) {
    std::istringstream in(line);
    std::string joined;
    // Extraction skips runs of blanks, so "  Total   12 " becomes "Total 12". A line of blanks
    // gives an empty string and keeps its place.
    for (std::string w; in >> w;) joined += (joined.empty() ? "" : " ") + w;
    lines.push_back(joined);
  }
  return lines;
}

}  // namespace katalox::testing
