/*
 * Collects a job's bytes in memory and, at its end, writes them to a job file that lp reads as its
 * standard input. BeginJob looks lp up, Write only appends, and EndJob starts the run and is
 * called again while it answers kPrinterBusy. Success, failure and a new job all go through
 * AbandonJob, which returns the object to its idle state.
 */
#include "platform/printer/lp_printer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/printer/lp_command.h"
#include "platform/write_all.h"

namespace katalox::platform {

namespace {

class LpPrinter : public PrinterFace {
 public:
  explicit LpPrinter(std::optional<std::string> queue) : queue_(std::move(queue)) {}
  ~LpPrinter() override { AbandonJob(); }

  int BeginJob(const PrinterCodes&, const std::string& title) override {
    AbandonJob();
    title_ = title;
    program_ = FindLp();
    return program_ ? 0 : ENOENT;
  }

  int Write(std::span<const std::uint8_t> bytes, std::size_t& taken) override {
    if (!program_) return ENOENT;
    job_.insert(job_.end(), bytes.begin(), bytes.end());
    taken += bytes.size();
    return 0;
  }

  int EndJob() override {
    if (!program_) return 0;
    // Only the first call for a job writes the file and starts lp; while lp runs, a repeated call
    // skips to Check, so the job is not sent twice.
    if (!lp_.running()) {
      // A job with nothing in it is no job at all: lp would only complain.
      if (job_.empty()) {
        AbandonJob();
        return 0;
      }
      fd_ = MakeJobFile();
      int e = fd_ < 0 ? errno : WriteAll(fd_, job_);
      if (e == 0)
        e = lp_.Start(*program_, queue_, {"-o", "raw"}, LpJobTitle(title_, std::time(nullptr)),
                      fd_);
      if (e != 0) {
        AbandonJob();
        return e;
      }
    }
    const int e = lp_.Check();
    if (e != kPrinterBusy) AbandonJob();
    return e;
  }

  WakeFd WaitOn() const override { return lp_.WaitOn(); }

  void AbandonJob() override {
    // lp is stopped before its input file is closed, and clearing program_ makes a later Write
    // fail with ENOENT and a later EndJob return 0.
    lp_.Stop();
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    program_.reset();
    job_.clear();
  }

 private:
  std::optional<std::string> queue_;
  std::optional<std::string> program_;  // found when the job began
  std::string title_;
  std::vector<std::uint8_t> job_;
  int fd_ = -1;  // the job's file while lp reads it
  LpRun lp_;
};

}  // namespace

std::unique_ptr<PrinterFace> MakeLpPrinter(std::optional<std::string> queue) {
  return std::make_unique<LpPrinter>(std::move(queue));
}

}  // namespace katalox::platform
