#include "platform/printer/pdf_printer.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "common/ascii_case.h"
#include "platform/files.h"
#include "platform/module_loader.h"
#include "platform/printer/lp_command.h"
#include "platform/printer/pdf_module.h"
#include "platform/printer/queue_paper.h"

namespace katalox::platform {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxNamesPerSecond = 9999;
// A job's temporary is ".katalox-job.tmp<pid>-<n>": hidden, and no PDF by its name.
constexpr std::string_view kJobBase = "katalox-job";

// One job being drawn into a PDF on an open file, by the PDF module.
class PdfJob {
 public:
  PdfJob() = default;
  ~PdfJob() {
    if (pages_ != nullptr) pdf_->end(pages_);
  }
  PdfJob(const PdfJob&) = delete;
  PdfJob& operator=(const PdfJob&) = delete;

  // 0, or an errno: the module's when it is missing or unusable, the drawing's otherwise.
  int Begin(int fd, const PageGeometry& geometry, const PrinterCodes& codes) {
    // The module is loaded by the first PDF job of the process.
    int error = 0;
    pdf_ = OpenModule<PdfModule>(kPdfModuleName, kPdfModuleEntry, kPdfModuleVersion, error);
    if (pdf_ == nullptr) return error;
    PdfCodeText texts[kPdfCodeTexts];
    for (std::size_t i = 0; i < kPdfCodeTexts; ++i) {
      const std::string& text = codes.*kPdfCodeFields[i];
      texts[i] = {text.data(), text.size()};
    }
    pages_ = pdf_->begin(fd, &geometry, texts, &error);
    return pages_ != nullptr ? 0 : error;
  }
  int Write(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) sent_anything_ = true;
    return pdf_->feed(pages_, bytes.data(), bytes.size());
  }
  int Finish() { return pdf_->finish(pages_); }
  bool sent_anything() const { return sent_anything_; }

 private:
  const PdfModule* pdf_ = nullptr;
  PdfPages* pages_ = nullptr;
  bool sent_anything_ = false;
};

// Renames from to to unless to exists: EEXIST then.  Where the file system cannot refuse a
// replacing rename by itself, a link does the same; where it has no links either, the name
// is looked at first.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  if (::access(to.c_str(), F_OK) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

class PdfFolderPrinter : public PrinterFace {
 public:
  PdfFolderPrinter(fs::path dir, Paper paper, std::function<std::time_t()> clock)
      : dir_(std::move(dir)), paper_(paper), clock_(std::move(clock)) {}
  ~PdfFolderPrinter() override { Abandon(); }

  int BeginJob(const PrinterCodes& codes, const std::string&) override {
    Abandon();
    began_ = clock_ ? clock_() : std::time(nullptr);
    // A job killed before its rename left its temporary; the first job here sweeps them.
    if (!swept_) RemoveLeftoverTemporaries(dir_, {kJobBase});
    swept_ = true;
    // The PDF is a file like any the user makes, and the temporary already is one.
    fd_ = CreateTemporary(dir_, kJobBase, temp_);
    if (fd_ < 0) return errno;
    job_ = std::make_unique<PdfJob>();
    if (const int e = job_->Begin(fd_, GeometryOf(paper_), codes); e != 0) {
      Abandon();
      return e;
    }
    return 0;
  }

  int Write(std::span<const std::uint8_t> bytes, std::size_t& taken) override {
    if (!job_) return EBADF;
    const int e = job_->Write(bytes);
    if (e != 0) {
      Abandon();  // a disk that is full now stays full: nothing half-done is kept
      return e;
    }
    taken += bytes.size();
    return 0;
  }

  int EndJob() override {
    if (!job_) return 0;
    if (!job_->sent_anything()) {
      Abandon();
      return 0;
    }
    int e = job_->Finish();
    if (e == 0 && ::fsync(fd_) != 0) e = errno;
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e == 0) e = TakeName();
    Abandon();
    return e;
  }

  void AbandonJob() override { Abandon(); }

 private:
  int TakeName() {
    for (int n = 1; n <= kMaxNamesPerSecond; ++n) {
      const int e = RenameNoReplace(temp_, dir_ / PdfJobName(began_, n));
      if (e == EEXIST) continue;
      if (e == 0) {
        temp_.clear();
        SyncDirectory(dir_);  // the PDF is whole either way
      }
      return e;
    }
    return EEXIST;
  }

  // Gives up the job in progress: its temporary file goes.
  void Abandon() {
    job_.reset();
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
  }

  fs::path dir_;
  Paper paper_;
  std::function<std::time_t()> clock_;
  std::time_t began_ = 0;
  bool swept_ = false;
  int fd_ = -1;
  fs::path temp_;
  std::unique_ptr<PdfJob> job_;
};

class LpPdfPrinter : public PrinterFace {
 public:
  LpPdfPrinter(std::optional<std::string> queue, std::optional<Paper> paper,
               QueuePaperSource queue_paper)
      : queue_(std::move(queue)), paper_(paper), queue_paper_(std::move(queue_paper)) {}
  ~LpPdfPrinter() override { AbandonJob(); }

  int BeginJob(const PrinterCodes& codes, const std::string& title) override {
    if (!lookup_.running()) {
      AbandonJob();
      program_ = FindLp();
      if (!program_) return ENOENT;
      title_ = title;
      if (paper_) return Open(GeometryOf(*paper_), codes);
      // A look-up that cannot even start leaves the paper to the fallback.
      if (lookup_.Start(queue_paper_, queue_) != 0) return Open(GeometryOf(kFallback), codes);
    }
    std::optional<SheetSize> sheet;
    if (lookup_.Check(sheet) == kPrinterBusy) return kPrinterBusy;
    return Open(sheet ? GeometryOfSheet(sheet->width, sheet->height) : GeometryOf(kFallback),
                codes);
  }

  int Write(std::span<const std::uint8_t> bytes, std::size_t& taken) override {
    if (!job_) return EBADF;
    const int e = job_->Write(bytes);
    if (e != 0) {
      AbandonJob();
      return e;
    }
    taken += bytes.size();
    return 0;
  }

  int EndJob() override {
    if (!lp_.running()) {
      if (!job_) return 0;
      // A job with nothing in it is no job at all.
      if (!job_->sent_anything()) {
        AbandonJob();
        return 0;
      }
      int e = job_->Finish();
      if (e == 0) e = lp_.Start(*program_, queue_, {}, LpJobTitle(title_, std::time(nullptr)), fd_);
      if (e != 0) {
        AbandonJob();
        return e;
      }
    }
    const int e = lp_.Check();
    if (e != kPrinterBusy) AbandonJob();
    return e;
  }

  WakeFd WaitOn() const override { return lookup_.running() ? lookup_.WaitOn() : lp_.WaitOn(); }

  void AbandonJob() override {
    lookup_.Stop();
    lp_.Stop();
    job_.reset();
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

 private:
  // Without a paper word and without an answer from the print system, the paper is the one
  // a PDF face takes when none is named.
  static constexpr Paper kFallback = Paper::Letter;

  int Open(const PageGeometry& geometry, const PrinterCodes& codes) {
    fd_ = MakeJobFile();
    if (fd_ < 0) return errno;
    job_ = std::make_unique<PdfJob>();
    if (const int e = job_->Begin(fd_, geometry, codes); e != 0) {
      AbandonJob();
      return e;
    }
    return 0;
  }

  std::optional<std::string> queue_;
  std::optional<Paper> paper_;
  QueuePaperSource queue_paper_;
  std::optional<std::string> program_;
  std::string title_;
  int fd_ = -1;
  std::unique_ptr<PdfJob> job_;
  QueuePaperLookup lookup_;
  LpRun lp_;
};

}  // namespace

std::optional<Paper> PaperNamed(std::string_view word) {
  const std::string lower = LowerCaseText(word);
  if (lower == "a4") return Paper::A4;
  if (lower == "letter") return Paper::Letter;
  return std::nullopt;
}

std::string PdfJobName(std::time_t t, int n) {
  std::tm local{};
  ::localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = std::string("katalox-") + stamp;
  if (n > 1) name += "-" + std::to_string(n);
  return name + ".pdf";
}

std::unique_ptr<PrinterFace> MakePdfFolderPrinter(std::filesystem::path dir, Paper paper,
                                                  std::function<std::time_t()> clock) {
  return std::make_unique<PdfFolderPrinter>(std::move(dir), paper, std::move(clock));
}

std::unique_ptr<PrinterFace> MakeLpPdfPrinter(std::optional<std::string> queue,
                                              std::optional<Paper> paper,
                                              QueuePaperSource queue_paper) {
  return std::make_unique<LpPdfPrinter>(std::move(queue), paper, std::move(queue_paper));
}

}  // namespace katalox::platform
