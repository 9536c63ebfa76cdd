#include "platform/printer.h"

#include <span>
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "platform/printer/lp_printer.h"
#include "platform/printer/path_printer.h"
#include "platform/printer/pdf_printer.h"

namespace katalox::platform {

namespace {

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// A face kind is picked by the first word of the LPT1 value; a value whose first word names
// no kind is a path.  The words after it are the kind's arguments: checked when devices.cfg
// is read, so that a job never starts from a value that cannot work.
struct PrinterFaceKind {
  std::string_view word;
  std::string_view usage;  // shown when the arguments are wrong
  bool (*valid)(const std::vector<std::string>& args);
  std::unique_ptr<PrinterFace> (*make)(const Machine& m, const std::vector<std::string>& args);
};

// The queue becomes one argument of lp: one word that cannot pass for an option.
bool ValidLpArgs(const std::vector<std::string>& args) {
  return args.empty() || (args.size() == 1 && args[0].front() != '-');
}

std::unique_ptr<PrinterFace> MakeLp(const Machine&, const std::vector<std::string>& args) {
  return MakeLpPrinter(args.empty() ? std::nullopt : std::optional<std::string>(args[0]));
}

// The PDF faces take the paper as an optional last word.
Paper PaperOf(const std::vector<std::string>& args) {
  return args.empty() ? Paper::Letter : PaperNamed(args.back()).value_or(Paper::Letter);
}

// "pdf DIR" or "pdf DIR PAPER": the folder is one word, so that a misspelt paper is an error
// rather than part of a folder's name.
bool ValidPdfArgs(const std::vector<std::string>& args) {
  return args.size() == 1 || (args.size() == 2 && PaperNamed(args[1]));
}

std::unique_ptr<PrinterFace> MakePdf(const Machine& m, const std::vector<std::string>& args) {
  // A relative folder is relative to the program directory, as the drives' paths are.
  return MakePdfFolderPrinter(m.dir / std::filesystem::path(args[0]), PaperOf(args));
}

// "lp-pdf", "lp-pdf QUEUE", "lp-pdf PAPER" or "lp-pdf QUEUE PAPER".
std::optional<std::string> LpPdfQueue(const std::vector<std::string>& args) {
  if (args.empty() || (args.size() == 1 && PaperNamed(args[0]))) return std::nullopt;
  return args[0];
}

bool ValidLpPdfArgs(const std::vector<std::string>& args) {
  if (args.size() > 2 || (args.size() == 2 && !PaperNamed(args[1]))) return false;
  const std::optional<std::string> queue = LpPdfQueue(args);
  return !queue || queue->front() != '-';
}

std::unique_ptr<PrinterFace> MakeLpPdf(const Machine&, const std::vector<std::string>& args) {
  return MakeLpPdfPrinter(LpPdfQueue(args), PaperOf(args));
}

constexpr PrinterFaceKind kFaceKinds[] = {
    {"lp", "lp or lp QUEUE", ValidLpArgs, MakeLp},
    {"pdf", "pdf DIR, then a4 or letter if wanted", ValidPdfArgs, MakePdf},
    {"lp-pdf", "lp-pdf or lp-pdf QUEUE, then a4 or letter if wanted", ValidLpPdfArgs, MakeLpPdf},
};

const PrinterFaceKind* KindOf(const std::vector<std::string>& words) {
  if (words.empty()) return nullptr;
  for (const PrinterFaceKind& kind : kFaceKinds) {
    if (words[0] == kind.word) return &kind;
  }
  return nullptr;
}

std::vector<std::string> ArgsOf(std::vector<std::string> words) {
  words.erase(words.begin());
  return words;
}

}  // namespace

std::string CheckPrinterValue(std::string_view value) {
  const std::vector<std::string> words = Words(value);
  const PrinterFaceKind* kind = KindOf(words);
  if (kind == nullptr || kind->valid(ArgsOf(words))) return {};
  return "use " + std::string(kind->usage);
}

std::unique_ptr<PrinterFace> MakePrinterFace(const Machine& m) {
  if (!m.config.lpt1) {
    return MakePathPrinter(
        FindNoCase(m.dir, kDefaultPrinterFile).value_or(m.dir / kDefaultPrinterFile));
  }
  const std::vector<std::string> words = Words(*m.config.lpt1);
  if (const PrinterFaceKind* kind = KindOf(words)) return kind->make(m, ArgsOf(words));
  // A relative path is relative to the program directory, as the drives' paths are.
  return MakePathPrinter(m.dir / std::filesystem::path(*m.config.lpt1));
}

PrintJob::PrintJob(Machine& m, const PrinterCodes& codes) {
  if (m.printer) {
    face_ = m.printer.get();
  } else {
    owned_ = MakePrinterFace(m);
    face_ = owned_.get();
  }
  error_ = face_->BeginJob(codes);
  // A job that never began has nothing to hand over.
  ended_ = error_ != 0;
}

PrintJob::~PrintJob() {
  End();
}

bool PrintJob::Write(std::string_view bytes) {
  if (error_ != 0) return false;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  error_ = face_->Write(std::span<const std::uint8_t>(data, bytes.size()));
  return error_ == 0;
}

bool PrintJob::WriteLine(std::string_view bytes) {
  std::string line;
  line.reserve(bytes.size() + 2);
  line.append(bytes);
  line += "\r\n";
  return Write(line);
}

bool PrintJob::FormFeed() {
  const char ff = static_cast<char>(kFormFeed);
  return Write(std::string_view(&ff, 1));
}

bool PrintJob::End() {
  if (!ended_) {
    ended_ = true;
    const int e = face_->EndJob();
    if (error_ == 0) error_ = e;
  }
  return error_ == 0;
}

}  // namespace katalox::platform
