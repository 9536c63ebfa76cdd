#include "support/pdf_reader.h"

#include <cstdlib>
#include <regex>
#include <sstream>

#include "support/tmux_shell.h"

namespace katalox::testing {

bool PopplerInstalled() {
  return !Shell("command -v pdftotext").empty() && !Shell("command -v pdfinfo").empty();
}

PdfInfo ReadPdfInfo(const std::filesystem::path& pdf) {
  PdfInfo info;
  const std::string out = Shell("pdfinfo " + Quote(pdf.string()));
  std::smatch m;
  if (std::regex_search(out, m, std::regex(R"(Pages:\s+(\d+))"))) info.pages = std::stoi(m[1]);
  if (std::regex_search(out, m, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))) {
    info.width = std::stod(m[1]);
    info.height = std::stod(m[2]);
  }
  return info;
}

std::string PdfLayoutText(const std::filesystem::path& pdf) {
  return Shell("pdftotext -layout " + Quote(pdf.string()) + " -");
}

std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf) {
  std::vector<PdfWord> words;
  const std::string out = Shell("pdftotext -bbox " + Quote(pdf.string()) + " -");
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  int page = 0;
  for (const std::string& line : SplitLines(out)) {
    if (line.find("<page ") != std::string::npos) ++page;
    std::smatch m;
    if (!std::regex_search(line, m, word)) continue;
    words.push_back(
        {page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
  }
  return words;
}

std::vector<std::string> WordLines(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(text)) {
    std::istringstream in(line);
    std::string joined;
    for (std::string w; in >> w;) joined += (joined.empty() ? "" : " ") + w;
    lines.push_back(joined);
  }
  return lines;
}

}  // namespace katalox::testing
