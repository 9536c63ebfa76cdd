#pragma once
// A one-line progress display on a terminal (a shell command's standard error): drawn over
// itself with a carriage return, cut to the terminal's width so that it never wraps, at most
// about ten times a second, and nothing at all when the descriptor is no terminal (a pipe, a
// file), so that a log never fills with it.

#include <cstdint>
#include <string_view>

namespace katalox::platform {

class ProgressLine {
 public:
  static constexpr std::int64_t kRedrawMs = 100;

  explicit ProgressLine(int fd);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Whether fd is a terminal: only then is anything drawn.
  bool shown() const { return shown_; }
  // Whether a redraw is due: never drawn yet, or kRedrawMs since the last one.
  bool Due() const;
  // Milliseconds since the line was made.
  std::int64_t ElapsedMs() const;
  // Replaces the line with text (UTF-8, printable), cut to the width.
  void Draw(std::string_view text);
  // Removes the line, leaving the cursor at its start, for what is printed next.
  void Clear();

 private:
  int fd_;
  bool shown_ = false;
  bool drawn_ = false;
  std::int64_t start_ms_ = 0;
  std::int64_t last_ms_ = 0;
};

// The columns text takes on a terminal, counting any character beyond ASCII as two (the most
// any takes), so a cut by it never runs past the width.
int ColumnsAtMost(std::string_view text);
// The longest start of text that takes at most columns, cut between characters.
std::string_view CutToColumns(std::string_view text, int columns);

}  // namespace katalox::platform
