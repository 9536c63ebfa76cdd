/*
 * Keeps printer output in memory and plays out scripted failures and stalls. Write adds accepted
 * bytes to the whole run's record and to the current job, which EndJob or AbandonJob then moves to
 * jobs_. A job refused at BeginJob changes nothing.
 */
#include "platform/headless_printer.h"

#include <memory>

namespace katalox::platform {

int HeadlessPrinter::BeginJob(const PrinterCodes& codes, const std::string& title) {
  if (begin_error_ != 0) return begin_error_;
  codes_ = codes;
  titles_.push_back(title);
  ++begun_;
  in_job_ = true;
  waiting_ = false;
  current_.clear();
  return 0;
}

int HeadlessPrinter::Write(std::span<const std::uint8_t> bytes, std::size_t& taken) {
  // A retry after kPrinterBusy keeps its number: stalled from 3, the third write stays number 3
  // until Resume lets it through.
  if (!waiting_) ++writes_;
  if (stall_from_ > 0 && writes_ >= stall_from_) {
    waiting_ = true;
    return kPrinterBusy;
  }
  waiting_ = false;
  const bool fails = fail_from_ > 0 && writes_ >= fail_from_;
  if (!fails) {
    bytes_.append(bytes.begin(), bytes.end());
    current_.append(bytes.begin(), bytes.end());
    taken += bytes.size();
  }
  // A failing write runs its action too, a stalled one only once it is taken.
  if (auto action = actions_.find(writes_); action != actions_.end()) action->second();
  return fails ? fail_error_ : 0;
}

int HeadlessPrinter::EndJob() {
  if (stall_end_ && in_job_) return kPrinterBusy;
  if (in_job_) jobs_.push_back(current_);
  in_job_ = false;
  current_.clear();
  return end_error_;
}

void HeadlessPrinter::AbandonJob() {
  if (!in_job_) return;
  jobs_.push_back(current_);
  ++abandoned_;
  in_job_ = false;
  waiting_ = false;
  current_.clear();
}

HeadlessPrinter& UseHeadlessPrinter(Machine& m) {
  auto printer = std::make_unique<HeadlessPrinter>();
  HeadlessPrinter& ref = *printer;
  m.printer = std::move(printer);
  return ref;
}

}  // namespace katalox::platform
