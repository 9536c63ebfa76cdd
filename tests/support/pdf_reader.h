#pragma once
// What a PDF holds, read back with poppler's tools: its pages, its text laid out as on the
// page, and each word with its box.

#include <filesystem>
#include <string>
#include <vector>

namespace katalox::testing {

bool PopplerInstalled();

struct PdfWord {
  int page = 0;                                       // from 1
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;  // points from the page's top-left
  std::string text;                                   // UTF-8
  double height() const { return y_max - y_min; }
  double width() const { return x_max - x_min; }
};

struct PdfInfo {
  int pages = 0;
  double width = 0;  // of the first page, in points
  double height = 0;
};

PdfInfo ReadPdfInfo(const std::filesystem::path& pdf);
// pdftotext -layout: the pages' lines, each page ended by a form feed.
std::string PdfLayoutText(const std::filesystem::path& pdf);
// pdftotext -bbox: every word in page order.
std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf);

// The lines of a text with each run of spaces made one and the line's ends trimmed: the
// text as pdftotext's layout gives it back, whose spacing is its own estimate.
std::vector<std::string> WordLines(const std::string& text);

}  // namespace katalox::testing
