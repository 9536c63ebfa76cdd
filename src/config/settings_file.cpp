/*
 * Turns settings into the lines of dks.cfg and back, and wraps both in the file work. Reading
 * splits the whole text into lines first, then takes them strictly in order, so a line's position
 * alone decides which member it sets. A missing file is an ordinary result, while an unreadable
 * file or a bad number leaves as a thrown stop that carries the file name and line.
 */
#include "config/settings_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "common/integer_text.h"
#include "platform/exit_status.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/program_exit.h"

namespace katalox {

namespace {

constexpr char kEndOfFile = 26;  // Ctrl+Z
// The 27 lines of 255 characters at most are 7 KB; a file far larger is not a settings file.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

void AddLine(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

std::string Number(int value) {
  return std::to_string(value);
}

// Keeps a quoted line printable on the user's terminal, whatever bytes it held.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 20)) {
    const auto u = static_cast<unsigned char>(c);
    // The test runs on the unsigned value because a plain char may be signed, which would turn
    // bytes from 128 up into negative numbers.
    out += u >= 32 && u < 127 ? c : '?';
  }
  return text.size() > 20 ? out + "..." : out;
}

// Hands out the text line by line. It keeps views into the caller's text and file name, so both
// must outlive it. next_ is the index of the line to read next and, after a read, also the 1-based
// number of the line just read.
class LineReader {
 public:
  LineReader(std::string_view text, std::string_view file_name) : file_name_(file_name) {
    // Without a Ctrl+Z, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find(kEndOfFile));
    // A line ends at CR LF, at a lone LF, or at a lone CR, as editors of every system write.
    while (!text.empty()) {
      const std::size_t end = text.find_first_of("\r\n");
      lines_.push_back(text.substr(0, end));
      if (end == std::string_view::npos) break;
      // Taking CR LF as one end avoids a false empty line between the two. "A\r\n\nB" gives "A",
      // "" and "B"; a line end that closes the text adds no further line.
      text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
  }

  // No character left but line ends and blanks.
  bool Ended() const {
    for (std::size_t i = next_; i < lines_.size(); ++i) {
      if (lines_[i].find_first_not_of(" \t\r") != std::string_view::npos) return false;
    }
    return true;
  }
  // Counts empty lines too, so a group can be present in number and still fail when an empty line
  // is parsed as a number.
  bool HasLines(std::size_t count) const { return next_ + count <= lines_.size(); }

  std::optional<std::string_view> Next() {
    if (next_ >= lines_.size()) {
      // Counts on past the end, which leaves next_ above the number of lines; Ended() then still
      // answers true and HasLines() false.
      ++next_;
      return std::nullopt;
    }
    return lines_[next_++];
  }

  template <std::size_t N>
  void Text(ShortString<N>& member) {
    if (auto line = Next()) member.assign(*line);
  }
  void Char(char& member) {
    // An empty line is used up but leaves the member as it was, unlike an empty number line, which
    // stops the reading.
    if (auto line = Next(); line && !line->empty()) member = line->front();
  }
  void Int16(std::int16_t& member) {
    if (auto line = Next()) member = ParseNumber(*line);
  }
  void Int8(std::uint8_t& member) {
    // Only the low byte is kept, so a 16-bit value outside 0 to 255 wraps instead of failing: 300
    // becomes 44 and -1 becomes 255.
    if (auto line = Next()) member = static_cast<std::uint8_t>(ParseNumber(*line) & 0xFF);
  }

 private:
  [[noreturn]] void Fail(const std::string& problem) const {
    throw SettingsFileStop(file_name_, static_cast<int>(next_), problem);
  }

  // A decimal integer, then blanks and anything: the rest of the line is skipped.
  std::int16_t ParseNumber(std::string_view line) const {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) Fail("a number was expected, the line is empty");
    std::string_view token = line.substr(start);
    token = token.substr(0, token.find_first_of(" \t"));
    const ParsedInteger n = ParseInteger(token, {.bits = 16});
    if (!n.number) Fail("not a decimal number: \"" + Printable(token) + "\"");
    if (!n.fits) Fail("number out of range: \"" + Printable(token) + "\"");
    return static_cast<std::int16_t>(n.value);
  }

  std::string_view file_name_;
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
};

}  // namespace

// The order of these lines is the file format: it must match the order of the reads in
// ReadSettingsFile, since no line carries a name.
std::string SettingsFileText(const Settings& s) {
  const ColorScheme& c = s.Colors;
  std::string out;
  AddLine(out, "katalox by brellin");
  AddLine(out, std::string(1, s.ActiveDrive));
  AddLine(out, ":\\");
  AddLine(out, "*.*");
  // A settings file written here therefore loads with an attribute mask of 47, not the 39 of a
  // fresh Settings.
  AddLine(out, "47");
  AddLine(out, "2");
  AddLine(out, Number(s.ReservedA));
  AddLine(out, Number(s.ReservedB));
  AddLine(out, s.CondensedCode.view());
  AddLine(out, s.NormalCode.view());
  for (char ch : {s.AutoVolumeLabel, s.CheckSnow, s.IncludeSubdirs, s.SortOrder}) {
    AddLine(out, std::string(1, ch));
  }
  // Five editor colours, then three scan-list colours, matching the two groups that the reader
  // takes separately.
  for (std::uint8_t attr : {c.EditHighlightTagged, c.EditHighlighted, c.EditTagged, c.EditStatus,
                            c.EditNormal, c.FilesNormal, c.FilesHighlight, c.FilesTagged}) {
    AddLine(out, Number(attr));
  }
  AddLine(out, s.SubscriptOnCode.view());
  AddLine(out, s.SubscriptOffCode.view());
  AddLine(out, s.Spacing772Code.view());
  AddLine(out, s.Spacing18Code.view());
  AddLine(out, Number(s.LabelGap));
  return out;
}

void ReadSettingsFile(Settings& s, std::string_view text, std::string_view file_name) {
  LineReader in(text, file_name);
  // The first line is read only to step past it; its text is not compared with anything.
  ShortString<255> signature;
  in.Text(signature);
  in.Char(s.ActiveDrive);
  in.Text(s.StartPath);
  in.Text(s.FileMask);
  in.Int16(s.AttributeMask);
  in.Int16(s.PrintSelection);
  in.Int16(s.ReservedA);
  in.Int16(s.ReservedB);
  in.Text(s.CondensedCode);
  in.Text(s.NormalCode);
  in.Char(s.AutoVolumeLabel);
  in.Char(s.CheckSnow);
  in.Char(s.IncludeSubdirs);
  in.Char(s.SortOrder);

  // Each group goes into a copy that is kept only when the whole group was there; an
  // incomplete group ends the reading.
  ColorScheme& c = s.Colors;
  // With 17 lines, 14 are used by now and 14 + 5 is more than 17, so reading ends here and all
  // colours keep their values. Ended() also stops at a tail of blank lines, which would otherwise
  // fail as empty numbers.
  if (in.Ended() || !in.HasLines(5)) return;
  {
    // The lines are known to be there, but a bad number can still throw midway; the copy keeps the
    // scheme from being left half changed.
    ColorScheme read = c;
    in.Int8(read.EditHighlightTagged);
    in.Int8(read.EditHighlighted);
    in.Int8(read.EditTagged);
    in.Int8(read.EditStatus);
    in.Int8(read.EditNormal);
    c = read;
  }
  if (in.Ended() || !in.HasLines(3)) return;
  {
    ColorScheme read = c;
    in.Int8(read.FilesNormal);
    in.Int8(read.FilesHighlight);
    in.Int8(read.FilesTagged);
    c = read;
  }
  if (in.Ended() || !in.HasLines(5)) return;
  {
    // These members lie directly in Settings, so the copy is of the whole object; it already
    // includes the colours read above.
    Settings read = s;
    in.Text(read.SubscriptOnCode);
    in.Text(read.SubscriptOffCode);
    in.Text(read.Spacing772Code);
    in.Text(read.Spacing18Code);
    in.Int8(read.LabelGap);
    s = read;
  }
}

platform::ProgramExit SettingsFileStop(std::string_view file_name, int line,
                                       std::string_view problem) {
  return {platform::kExitBadSettings,
          std::string(file_name) + ": line " + std::to_string(line) + ": " + std::string(problem)};
}

namespace {

// Whether there is a file (read into the caller's bytes).  One that cannot be read is line 1
// that cannot be read: the user learns which file to mend, in the form of every other stop.
bool FileWasRead(const platform::FileStatus& status) {
  // Only ENOENT counts as having no file. Any other error must not, because callers answer false
  // by going on without the file, and LoadSettings by writing a new one.
  if (status.error == ENOENT) return false;
  if (!status.ok()) {
    throw SettingsFileStop(status.file, 1,
                           "cannot " + status.step + ": " + platform::ErrorText(status.error));
  }
  return true;
}

// Gives the name as spelled on disk, which may differ in case from the constant, so that a stop
// names the file the user will see.
std::string FoundName(const std::optional<std::filesystem::path>& found) {
  return found ? found->filename().string() : std::string(kSettingsFileName);
}

}  // namespace

void CheckSettingsFile(const std::filesystem::path& dir) {
  std::vector<std::uint8_t> bytes;
  if (!FileWasRead(platform::ReadWholeFileIn(dir, kSettingsFileName, bytes, kMaxSettingsBytes)))
    return;
  // Filled and thrown away: only a stop thrown while reading matters here.
  Settings scratch;
  ReadSettingsFile(scratch, std::string(bytes.begin(), bytes.end()),
                   FoundName(platform::FindNoCase(dir, kSettingsFileName)));
}

// A stop thrown partway leaves the members from earlier lines already changed in settings.
bool LoadSettingsFile(platform::Machine& m, Settings& settings) {
  std::vector<std::uint8_t> bytes;
  if (!FileWasRead(platform::ReadWholeFile(m, kSettingsFileName, bytes, kMaxSettingsBytes)))
    return false;
  const std::string text(bytes.begin(), bytes.end());
  ReadSettingsFile(settings, text, FoundName(platform::FindFile(m, kSettingsFileName)));
  return true;
}

platform::FileStatus SaveSettingsFile(platform::Machine& m, const Settings& settings) {
  const std::string text = SettingsFileText(settings);
  return platform::ReplaceFile(
      m, kSettingsFileName,
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace katalox
