#include "platform/printer/lp_printer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/printer/lp_command.h"
#include "platform/write_all.h"

namespace katalox::platform {

namespace {

// Hands the bytes to lp as one raw job; 0 when it ended well.
int RunRawLp(const std::string& program, const std::optional<std::string>& queue,
             const std::vector<std::uint8_t>& job) {
  const int in = MakeJobFile();
  if (in < 0) return errno;
  int e = WriteAll(in, job);
  if (e == 0) e = RunLp(program, queue, {"-o", "raw"}, in);
  ::close(in);
  return e;
}

class LpPrinter : public PrinterFace {
 public:
  explicit LpPrinter(std::optional<std::string> queue) : queue_(std::move(queue)) {}

  int BeginJob(const PrinterCodes&) override {
    job_.clear();
    program_ = FindLp();
    return program_ ? 0 : ENOENT;
  }

  int Write(std::span<const std::uint8_t> bytes) override {
    if (!program_) return ENOENT;
    job_.insert(job_.end(), bytes.begin(), bytes.end());
    return 0;
  }

  int EndJob() override {
    if (!program_) return 0;
    const std::string program = *std::exchange(program_, std::nullopt);
    // A job with nothing in it is no job at all: lp would only complain.
    if (job_.empty()) return 0;
    const int e = RunRawLp(program, queue_, job_);
    job_.clear();
    return e;
  }

 private:
  std::optional<std::string> queue_;
  std::optional<std::string> program_;  // found when the job began
  std::vector<std::uint8_t> job_;
};

}  // namespace

std::unique_ptr<PrinterFace> MakeLpPrinter(std::optional<std::string> queue) {
  return std::make_unique<LpPrinter>(std::move(queue));
}

}  // namespace katalox::platform
