/*
 * Keeps one terminal row up to date: a carriage return, the text cut to the width, then an erase
 * of what is left of the old line. Draw() does not check the pace itself, so a caller asks Due()
 * first. Clear() and the destructor take the row away again.
 */
#include "platform/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "platform/screenless_machine.h"
#include "platform/write_all.h"

namespace katalox::platform {

namespace {

constexpr int kFallbackColumns = 80;

int TerminalColumns(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return kFallbackColumns;
}

// Bytes that continue a UTF-8 sequence.
bool Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

int ColumnsAtMost(std::string_view text) {
  int columns = 0;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x80) {
      ++columns;
    } else if (!Continuation(c)) {
      // The lead byte counts for the whole character; the bytes that continue it add nothing.
      columns += 2;
    }
  }
  return columns;
}

std::string_view CutToColumns(std::string_view text, int columns) {
  int used = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Continuation(text[i])) continue;
    used += static_cast<unsigned char>(text[i]) < 0x80 ? 1 : 2;
    // i is the first byte of the character that does not fit, so none is split: "aéb" in 3 columns
    // counts 1, 3, 4 and gives "aé".
    if (used > columns) return text.substr(0, i);
  }
  return text;
}

ProgressLine::ProgressLine(int fd) : fd_(fd), shown_(::isatty(fd) == 1) {
  start_ms_ = MonotonicMs();
}

ProgressLine::~ProgressLine() {
  Clear();
}

bool ProgressLine::Due() const {
  return !drawn_ || MonotonicMs() - last_ms_ >= kRedrawMs;
}

std::int64_t ProgressLine::ElapsedMs() const {
  return MonotonicMs() - start_ms_;
}

void ProgressLine::Draw(std::string_view text) {
  if (!shown_) return;
  // One column short of the width: a line that fills the last column wraps on some terminals.
  const int width = TerminalColumns(fd_) - 1;
  std::string line = "\r";
  line += CutToColumns(text, width);
  line += "\x1b[K";  // the rest of a longer line before it
  WriteAll(fd_, line);
  drawn_ = true;
  last_ms_ = MonotonicMs();
}

void ProgressLine::Clear() {
  // After a Clear() the destructor writes nothing, so it cannot wipe what was printed on that row
  // since.
  if (!shown_ || !drawn_) return;
  WriteAll(fd_, "\r\x1b[K");
  drawn_ = false;
}

}  // namespace katalox::platform
