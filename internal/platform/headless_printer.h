#pragma once
// The printer's face for tests: records every byte of every job, and can be told to fail
// from the n-th write on, as a printer switched off in the middle of a report, or to take
// nothing from the n-th write on, as a printer that has stopped.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/printer_face.h"

namespace katalox::platform {

class HeadlessPrinter : public PrinterFace {
 public:
  // The n-th write (counted from 1 over the whole run) and every one after it fail with
  // error; 0 lets every write through.
  void FailFromWrite(int n, int error = 5 /* EIO */) {
    fail_from_ = n;
    fail_error_ = error;
  }
  // From the n-th write on the printer takes nothing until Resume, as one that is out of
  // paper or whose reader has stopped; 0 never.  A write that waits is counted once.
  void StallFromWrite(int n) { stall_from_ = n; }
  // Jobs are handed over only after Resume, as to an lp that hangs on its print server.
  void StallEnd() { stall_end_ = true; }
  void Resume() {
    stall_from_ = 0;
    stall_end_ = false;
  }
  // Runs action right after the n-th write (from 1), e.g. to press a key in the middle of a
  // report.
  void OnWrite(int n, std::function<void()> action) { actions_[n] = std::move(action); }
  // Every job fails to begin, as a printer that is not there at all.
  void FailBegin(int error) { begin_error_ = error; }
  // Every job fails as it is handed over, as an lp that refuses the job it was given.
  void FailEnd(int error) { end_error_ = error; }

  const std::string& bytes() const { return bytes_; }  // all that was written, in order
  // Each job's bytes, handed over or given up.
  const std::vector<std::string>& jobs() const { return jobs_; }
  int writes() const { return writes_; }  // attempted writes
  int jobs_begun() const { return begun_; }
  int jobs_abandoned() const { return abandoned_; }
  bool in_job() const { return in_job_; }
  const PrinterCodes& codes() const { return codes_; }                // those of the last job begun
  const std::vector<std::string>& titles() const { return titles_; }  // of each job begun

  int BeginJob(const PrinterCodes& codes, const std::string& title) override;
  int Write(std::span<const std::uint8_t> bytes, std::size_t& taken) override;
  int EndJob() override;
  void AbandonJob() override;

 private:
  std::string bytes_;
  std::string current_;
  std::vector<std::string> jobs_;
  std::vector<std::string> titles_;
  PrinterCodes codes_;
  int writes_ = 0;
  int begun_ = 0;
  int abandoned_ = 0;
  bool in_job_ = false;
  bool waiting_ = false;  // the write in progress has been counted
  int fail_from_ = 0;
  int fail_error_ = 5;
  int stall_from_ = 0;
  bool stall_end_ = false;
  int begin_error_ = 0;
  int end_error_ = 0;
  std::map<int, std::function<void()>> actions_;
};

// Puts a headless printer in the place of LPT1 and returns it.
HeadlessPrinter& UseHeadlessPrinter(Machine& m);

}  // namespace katalox::platform
