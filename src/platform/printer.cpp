#include "platform/printer.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "platform/printer/lp_printer.h"
#include "platform/printer/path_printer.h"
#include "platform/printer/pdf_printer.h"
#include "platform/text_layer.h"

namespace katalox::platform {

namespace {

constexpr std::string_view kDefaultJobTitle = "katalox";
// A face with nothing to wait on is asked again this often.
constexpr std::int64_t kRetryMs = 100;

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

// Without a paper word the queue's own paper is asked for.
std::unique_ptr<PrinterFace> MakeLpPdf(const Machine&, const std::vector<std::string>& args) {
  std::optional<Paper> paper;
  if (!args.empty()) paper = PaperNamed(args.back());
  return MakeLpPdfPrinter(LpPdfQueue(args), paper);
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

PrintJob::PrintJob(Machine& m, const PrinterCodes& codes, std::string_view title,
                   KeyWhileWaiting on_key)
    : m_(m), on_key_(std::move(on_key)) {
  if (m.printer) {
    face_ = m.printer.get();
  } else {
    owned_ = MakePrinterFace(m);
    face_ = owned_.get();
  }
  const std::string name(title.empty() ? kDefaultJobTitle : title);
  Drive([&](bool&) { return face_->BeginJob(codes, name); });
}

// A job still open here was left by an exception (the terminal gone, say): handing it over
// would print half a report, and its wait could meet the same exception again.
PrintJob::~PrintJob() {
  if (!ended_) GiveUp(ECANCELED);
}

template <typename Step>
bool PrintJob::Drive(Step step) {
  std::int64_t since = NowMs(m_);
  for (;;) {
    bool progress = false;
    const int e = step(progress);
    if (e == 0) return true;
    if (e != kPrinterBusy) {
      GiveUp(e);
      return false;
    }
    if (progress) since = NowMs(m_);
    if (!Await(since)) return false;
  }
}

bool PrintJob::Await(std::int64_t& since) {
  if (on_key_ && KeyWaitingNow(m_)) {
    if (!on_key_()) {
      abandoned_ = true;
      GiveUp(ECANCELED);
      return false;
    }
    // The time the user took to answer was not the printer's.
    since = NowMs(m_);
    return true;
  }
  const std::int64_t limit = std::int64_t{m_.config.lpt1_timeout_s} * 1000;
  const std::int64_t waited = NowMs(m_) - since;
  if (waited >= limit) {
    GiveUp(ETIMEDOUT);
    return false;
  }
  const WakeFd wake = face_->WaitOn();
  std::int64_t slice = limit - waited;
  if (wake.fd < 0) slice = std::min(slice, kRetryMs);
  Present(m_);
  PollInput(m_, static_cast<int>(slice), wake);
  return true;
}

void PrintJob::GiveUp(int error) {
  if (error_ == 0) error_ = error;
  face_->AbandonJob();
  ended_ = true;
}

PrinterFault PrintJob::fault() const {
  // Only a module that cannot be had fails with these: no printer's system call does.
  if (error_ == ELIBACC) return PrinterFault::kNoPdfModule;
  if (error_ == ELIBBAD) return PrinterFault::kPdfModuleUnusable;
  return PrinterFault::kNone;
}

bool PrintJob::Write(std::string_view bytes) {
  if (error_ != 0) return false;
  std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size());
  return Drive([&](bool& progress) {
    std::size_t taken = 0;
    const int e = face_->Write(rest, taken);
    taken = std::min(taken, rest.size());
    progress = taken > 0;
    rest = rest.subspan(taken);
    return e;
  });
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
  if (ended_) return error_ == 0;
  ended_ = true;
  return Drive([&](bool&) { return face_->EndJob(); });
}

}  // namespace katalox::platform
