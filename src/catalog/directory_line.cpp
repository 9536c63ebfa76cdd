#include "catalog/directory_line.h"

#include <algorithm>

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

}  // namespace

std::string MakeDirectoryLine(const DirectoryEntryInfo& file) {
  std::string text(kDirectoryLineLength, ' ');
  InsertAt(text, NamePart(file.name), 1);
  InsertAt(text, RightAligned(file.size, 7), 15);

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

std::string ListingFromDirectoryLine(std::string_view line) {
  std::string listing(line.substr(0, std::min<std::size_t>(12, line.size())));
  if (line.size() > 13) listing += line.substr(13, 26);
  return listing;
}

}  // namespace katalox
