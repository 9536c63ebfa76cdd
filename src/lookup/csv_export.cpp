/*
 * Turns a catalogue entry into one CSV line, its ten fields in the order that kCsvHeader names.
 * CsvRow splits the listing text and appends field after field: text goes through AppendField,
 * which converts to UTF-8 and then quotes, while plain numbers and the ISO date hold nothing to
 * quote and go in directly. When IsoDate gives no value the last field stays empty, and the date
 * as shown still stands in its own column.
 */
#include "lookup/csv_export.h"

#include <algorithm>

#include "catalog/listing_fields.h"
#include "platform/cp437.h"

namespace katalox::lookup {
namespace {

// CP437 text as one field: its UTF-8, quoted when it must be.
void AppendField(std::string& row, std::string_view cp437) {
  const std::string text = platform::Cp437ToUtf8(cp437);
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    row += text;
    return;
  }
  row += '"';
  // A quote inside the field is doubled, so 3.5" disk goes out as "3.5"" disk".
  for (const char c : text) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number of exactly two digits, or -1.
int TwoDigits(std::string_view text) {
  if (text.size() != 2 || !AllDigits(text)) return -1;
  return (text[0] - '0') * 10 + (text[1] - '0');
}

int DaysIn(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<std::string> IsoDate(std::string_view date) {
  if (date.size() != 8 || date[2] != '/' || date[5] != '/') return std::nullopt;
  const int month = TwoDigits(date.substr(0, 2));
  const int day = TwoDigits(date.substr(3, 2));
  const int yy = TwoDigits(date.substr(6, 2));
  // TwoDigits' -1 fails the lower bounds of month and day; yy needs its own test because 00 is a
  // valid year. The month must be checked before DaysIn, which uses it as an index.
  if (month < 1 || month > 12 || yy < 0) return std::nullopt;
  const int year = yy >= 80 ? 1900 + yy : 2000 + yy;
  if (day < 1 || day > DaysIn(month, year)) return std::nullopt;
  const auto two = [](int n) {
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  };
  return std::to_string(year) + "-" + two(month) + "-" + two(day);
}

std::string CsvRow(const CatalogEntry& entry) {
  const ListingFields fields = SplitListing(entry.ListingText());
  std::string row = std::to_string(entry.DiskNumber);
  row += ',';
  AppendField(row, fields.name);
  row += ',';
  AppendField(row, fields.extension);
  row += ',';
  // A size of digits goes out as the number, without the zeros a typed entry may carry.
  if (AllDigits(fields.size)) {
    // For "00120" the first other digit is at 2, giving "120". For "000" the search gives npos,
    // and the minimum keeps the last digit, "0".
    const std::size_t first = std::min(fields.size.find_first_not_of('0'), fields.size.size() - 1);
    row += fields.size.substr(first);
  } else {
    AppendField(row, fields.size);
  }
  row += ',';
  AppendField(row, fields.date);
  row += ',';
  AppendField(row, fields.time);
  row += ',';
  AppendField(row, TrimEnd(entry.VolumeLabel.view()));
  row += ',';
  AppendField(row, TrimEnd(entry.Comment.view()));
  row += ',';
  row += entry.Tagged() ? '1' : '0';
  row += ',';
  row += IsoDate(fields.date).value_or("");
  row += "\r\n";
  return row;
}

}  // namespace katalox::lookup
