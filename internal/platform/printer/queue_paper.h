#pragma once
// The paper of a print queue, as the print system tells it, for the PDF lp face when no
// paper word is given: the queue's default media, asked through libcups in the queue-paper
// module (queue_paper_module.h), by a child process.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/device.h"

namespace katalox::platform {

// A sheet's size in points (1/72 inch), as the paper stands in the printer.
struct SheetSize {
  double width = 0;
  double height = 0;
  bool operator==(const SheetSize&) const = default;
};

// A sheet smaller than a label or larger than a poster is no paper a report is printed on:
// a size the print system got wrong.
inline bool PaperSheet(const SheetSize& sheet) {
  const auto fits = [](double d) { return d >= 3 * 72 && d <= 50 * 72; };
  return fits(sheet.width) && fits(sheet.height);
}

// The default paper of queue (the default destination when none), asked of the print
// system: the queue's "media" option, else its default media as the printer describes it.
// None when it cannot tell: no print server, no such queue, a size it does not know, no
// queue-paper module.  It waits as long as the server makes it, and loads libcups into the
// process that calls it: the face asks through a QueuePaperLookup.
std::optional<SheetSize> QueuePaperFromCups(const std::optional<std::string>& queue);

using QueuePaperSource = std::function<std::optional<SheetSize>(const std::optional<std::string>&)>;

// One look-up run in a child process and looked after without waiting, so that a print
// server that hangs holds up the child, never the program.  Destroying one that goes on
// stops it.
class QueuePaperLookup {
 public:
  QueuePaperLookup() = default;
  ~QueuePaperLookup();
  QueuePaperLookup(const QueuePaperLookup&) = delete;
  QueuePaperLookup& operator=(const QueuePaperLookup&) = delete;

  // 0, or an errno when no child could be made.
  int Start(const QueuePaperSource& source, const std::optional<std::string>& queue);
  // kPrinterBusy while it runs; then 0, with paper what was found (none included).
  int Check(std::optional<SheetSize>& paper);
  // Readable once the answer is there.
  WakeFd WaitOn() const;
  void Stop();
  bool running() const { return pid_ > 0; }

 private:
  void Forget();

  pid_t pid_ = -1;
  int answer_fd_ = -1;
  std::string answer_;
};

}  // namespace katalox::platform
