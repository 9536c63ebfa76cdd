#include "catalog/directory_line.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace katalox {

namespace {

// Each field goes into the growing text at its fixed position, as the columns were laid
// out: a field longer than its columns pushes the rest right instead of overwriting it.
void InsertAt(std::string& text, std::string_view field, std::size_t position) {
  text.insert(std::min(position - 1, text.size()), field);
}

std::string RightAligned(unsigned value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

std::string TwoDigits(unsigned value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

std::string NamePart(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    std::string part(name);
    if (part.size() < 8) part.append(8 - part.size(), ' ');
    return part + ".";
  }
  std::string part(name.substr(0, dot));
  if (dot < 8) part.append(8 - dot, ' ');
  part += '.';
  part += name.substr(dot + 1);
  return part;
}

// The fields as the columns were laid out, each inserted at its place in turn.
std::string InsertFields(const DirectoryEntryInfo& file) {
  std::string text(kDirectoryLineLength, ' ');
  InsertAt(text, NamePart(file.name), 1);
  InsertAt(text, RightAligned(file.size, 7), 15);
  if (file.undated) {
    text.resize(kDirectoryLineLength);
    return text;
  }

  const unsigned day = file.date & 0x1F;
  const unsigned month = (file.date >> 5) & 0x0F;
  const unsigned year = 1980u + (file.date >> 9);
  const std::string year_text = std::to_string(year).substr(2, 2);
  InsertAt(text, TwoDigits(month) + "/" + TwoDigits(day) + "/" + year_text, 24);

  const unsigned hour = file.time >> 11;
  const unsigned minute = (file.time >> 5) & 0x3F;
  const unsigned h12 = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
  InsertAt(text, RightAligned(h12, 2) + ":" + TwoDigits(minute) + (hour < 12 ? "a" : "p"), 34);

  text.resize(kDirectoryLineLength);
  return text;
}

// "00" to "99", so that a number takes one look-up per two digits.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

void PutTwoDigits(char* at, unsigned value) {
  std::memcpy(at, &kDigitPairs[2 * (value % 100)], 2);
}

std::size_t DigitCount(unsigned value) {
  std::size_t digits = 1;
  for (unsigned limit = 10; digits < 10 && value >= limit; limit *= 10) ++digits;
  return digits;
}

// Writes value's digits so that the last one lies just before end.
void PutDigits(char* end, unsigned value) {
  while (value >= 100) {
    end -= 2;
    PutTwoDigits(end, value % 100);
    value /= 100;
  }
  if (value >= 10) {
    PutTwoDigits(end - 2, value);
  } else {
    end[-1] = static_cast<char>('0' + value);
  }
}

// When every field fits before the next one's column, inserting them in turn comes to
// laying each onto the blank line where it stands, which the scan does for every file.
// False, with line untouched, when a field is too wide for that.
bool LayFields(const DirectoryEntryInfo& file, char* line) {
  const char* name = file.name.data();
  const std::size_t length = file.name.size();
  std::size_t dot = 0;
  while (dot < length && name[dot] != '.') ++dot;
  const std::size_t ext = dot < length ? length - dot - 1 : 0;
  const std::size_t dot_at = std::max<std::size_t>(dot, 8);
  const std::size_t digits = DigitCount(file.size);
  if (dot_at + 1 + ext > 14 || digits > 9) return false;

  std::memset(line, ' ', kDirectoryLineLength);
  std::memcpy(line, name, dot);
  line[dot_at] = '.';
  if (ext > 0) std::memcpy(line + dot_at + 1, name + dot + 1, ext);
  // The size ends in column 21 when it has at most 7 digits, further right when longer.
  PutDigits(line + 14 + std::max<std::size_t>(digits, 7), file.size);
  if (file.undated) return true;

  PutTwoDigits(line + 23, (file.date >> 5) & 0x0F);
  line[25] = '/';
  PutTwoDigits(line + 26, file.date & 0x1F);
  line[28] = '/';
  PutTwoDigits(line + 29, (1980u + (file.date >> 9)) % 100);

  const unsigned hour = file.time >> 11;
  const unsigned h12 = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
  if (h12 >= 10) line[33] = static_cast<char>('0' + h12 / 10);
  line[34] = static_cast<char>('0' + h12 % 10);
  line[35] = ':';
  PutTwoDigits(line + 36, (file.time >> 5) & 0x3F);
  line[38] = hour < 12 ? 'a' : 'p';
  return true;
}

}  // namespace

void MakeDirectoryLine(const DirectoryEntryInfo& file, ShortString<kDirectoryLineLength>& line) {
  if (!LayFields(file, line.cells)) line.assign(InsertFields(file));
  line.length = kDirectoryLineLength;
}

std::string ListingFromDirectoryLine(std::string_view line) {
  std::string listing(line.substr(0, std::min<std::size_t>(12, line.size())));
  if (line.size() > 13) listing += line.substr(13, 26);
  return listing;
}

}  // namespace katalox
