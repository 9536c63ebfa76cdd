#include "platform/headless_printer.h"

#include <memory>

namespace katalox::platform {

int HeadlessPrinter::BeginJob(const PrinterCodes& codes) {
  if (begin_error_ != 0) return begin_error_;
  codes_ = codes;
  ++begun_;
  in_job_ = true;
  current_.clear();
  return 0;
}

int HeadlessPrinter::Write(std::span<const std::uint8_t> bytes) {
  ++writes_;
  const bool fails = fail_from_ > 0 && writes_ >= fail_from_;
  if (!fails) {
    bytes_.append(bytes.begin(), bytes.end());
    current_.append(bytes.begin(), bytes.end());
  }
  if (auto action = actions_.find(writes_); action != actions_.end()) action->second();
  return fails ? fail_error_ : 0;
}

int HeadlessPrinter::EndJob() {
  if (in_job_) jobs_.push_back(current_);
  in_job_ = false;
  current_.clear();
  return end_error_;
}

HeadlessPrinter& UseHeadlessPrinter(Machine& m) {
  auto printer = std::make_unique<HeadlessPrinter>();
  HeadlessPrinter& ref = *printer;
  m.printer = std::move(printer);
  return ref;
}

}  // namespace katalox::platform
