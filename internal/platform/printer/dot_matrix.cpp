#include "platform/printer/dot_matrix.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace katalox::platform {

namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kFf = 12;
constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kSi = 15;   // condensed
constexpr std::uint8_t kDc2 = 18;  // condensed off
constexpr std::uint8_t kEm = 25;   // ESC EM n: the sheet feeder
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kDel = 127;

constexpr double kCondensedColumns = 137;  // on the same 8 inches: about 17 per inch
constexpr int kTabColumns = 8;             // the printers' tab stops at power-on
constexpr double kEpsilon = 1e-6;
constexpr std::size_t kMostTabs = 32;
constexpr std::size_t kMostVerticalTabs = 16;

// The length of the escape sequence at data[i] (data[i] is ESC) with its parameters, or
// nullopt when the data ends inside it.
std::optional<std::size_t> EscapeLength(std::span<const std::uint8_t> data, std::size_t i) {
  const std::size_t left = data.size() - i;
  if (left < 2) return std::nullopt;
  const auto at = [&](std::size_t k) -> std::optional<std::size_t> {
    if (k >= left) return std::nullopt;
    return data[i + k];
  };
  const auto fixed = [&](std::size_t n) -> std::optional<std::size_t> {
    return left >= n ? std::optional<std::size_t>(n) : std::nullopt;
  };
  // Bit images: a column count in two bytes, then the columns.
  const auto image = [&](std::size_t head,
                         std::size_t bytes_per_column) -> std::optional<std::size_t> {
    const auto lo = at(head - 2);
    const auto hi = at(head - 1);
    if (!lo || !hi) return std::nullopt;
    return fixed(head + (*lo + 256 * *hi) * bytes_per_column);
  };
  switch (data[i + 1]) {
    case 'S':
    case '3':
    case 'A':
    case 'J':
    case 'j':
    case 'W':
    case '-':
    case 'x':
    case 'k':
    case 'l':
    case 'Q':
    case 'N':
    case 'R':
    case 't':
    case 'U':
    case 'p':
    case '!':
    case 'r':
    case 's':
    case 'i':
    case 'I':
    case 'm':
    case 'w':
    case 'a':
    case 'q':
    case '/':
    case '%':
    case '+':
    case kEm:
      return fixed(3);
    case '$':
    case '\\':
    case '?':
    case 'e':
    case 'f':
      return fixed(4);
    case ':':
      return fixed(5);
    case 'C': {  // form length: in lines, or 0 and then in inches
      const auto n = at(2);
      if (!n) return std::nullopt;
      return fixed(*n == 0 ? 4 : 3);
    }
    case 'B':
    case 'D':
    case 'b': {  // tab stops in rising order, ended by a 0 byte, by one not above the last
      // or after the most the printer holds
      const std::size_t from = data[i + 1] == 'b' ? 3 : 2;
      const std::size_t most = data[i + 1] == 'D' ? kMostTabs : kMostVerticalTabs;
      for (std::size_t k = from; k < left; ++k) {
        if (data[i + k] == 0) return k + 1;
        if (k > from && data[i + k] <= data[i + k - 1]) return k;
        if (k - from + 1 == most) return k + 1;
      }
      return std::nullopt;
    }
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
      return image(4, 1);
    case '*': {
      const auto m = at(2);
      if (!m) return std::nullopt;
      return image(5, *m >= 64 ? 6 : *m >= 32 ? 3 : 1);
    }
    case '^':
      return image(5, 2);
    case '(': {  // ESC ( c nL nH and that many bytes
      const auto lo = at(3);
      const auto hi = at(4);
      if (!lo || !hi) return std::nullopt;
      return fixed(5 + *lo + 256 * *hi);
    }
    default:
      return 2;
  }
}

}  // namespace

double CellWidth(Pitch pitch) {
  return pitch == Pitch::Condensed ? kLineWidth / kCondensedColumns : kLineWidth / 80;
}

DotMatrixPrinter::DotMatrixPrinter(PageGeometry geometry, PrinterCodes codes,
                                   std::function<void(const PrintedPage&)> page_out)
    : geometry_(geometry), page_out_(std::move(page_out)) {
  const std::pair<std::string*, Action> texts[] = {
      {&codes.condensed, Action::Condensed},      {&codes.normal, Action::Normal},
      {&codes.subscript_on, Action::SubscriptOn}, {&codes.subscript_off, Action::SubscriptOff},
      {&codes.spacing_7_72, Action::Spacing772},  {&codes.spacing_1_8, Action::Spacing18},
  };
  for (const auto& text : texts) {
    const std::string& bytes = *text.first;
    // A code that begins with a printable character would print on any printer: such a text
    // is left to the printer, or every letter it begins with would vanish from the paper.
    const auto first = bytes.empty() ? std::uint8_t{0} : static_cast<std::uint8_t>(bytes[0]);
    if (bytes.empty() || (first >= 32 && first != kDel)) continue;
    auto same = std::find_if(codes_.begin(), codes_.end(),
                             [&](const UserCode& c) { return c.bytes == bytes; });
    if (same != codes_.end()) {
      same->actions.push_back(text.second);
    } else {
      codes_.push_back({bytes, {text.second}});
    }
  }
  std::stable_sort(codes_.begin(), codes_.end(), [](const UserCode& a, const UserCode& b) {
    return a.bytes.size() > b.bytes.size();
  });
  y_ = geometry_.top;
}

void DotMatrixPrinter::Feed(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> joined;
  std::span<const std::uint8_t> data = bytes;
  if (!held_.empty()) {
    joined = std::move(held_);
    held_.clear();
    joined.insert(joined.end(), bytes.begin(), bytes.end());
    data = joined;
  }
  std::size_t i = 0;
  while (i < data.size()) {
    const std::size_t n = Step(data, i, false);
    if (n == 0) {
      held_.assign(data.begin() + static_cast<std::ptrdiff_t>(i), data.end());
      return;
    }
    i += n;
  }
}

void DotMatrixPrinter::Finish() {
  const std::vector<std::uint8_t> rest = std::move(held_);
  held_.clear();
  for (std::size_t i = 0; i < rest.size();) i += Step(rest, i, true);
  if (!page_.runs.empty() || pages_out_ == 0) {
    ++pages_out_;
    page_out_(page_);
  }
  page_.runs.clear();
}

std::size_t DotMatrixPrinter::Step(std::span<const std::uint8_t> data, std::size_t i, bool final) {
  const std::size_t left = data.size() - i;
  for (const UserCode& code : codes_) {
    const std::size_t n = std::min(left, code.bytes.size());
    if (!std::equal(code.bytes.begin(), code.bytes.begin() + static_cast<std::ptrdiff_t>(n),
                    data.begin() + static_cast<std::ptrdiff_t>(i))) {
      continue;
    }
    if (n < code.bytes.size()) {
      if (!final) return 0;  // may be this code, cut off by the end of the write
      continue;
    }
    // The bytes set up the printer as they would anyway (ESC @ resets all), and then as the
    // user set them up for; none of them prints or moves the paper.
    const auto own = data.subspan(i, n);
    settings_only_ = true;
    for (std::size_t k = 0; k < own.size();) k += PrinterStep(own, k, true);
    settings_only_ = false;
    for (const Action action : code.actions) Apply(action);
    return n;
  }
  return PrinterStep(data, i, final);
}

std::size_t DotMatrixPrinter::PrinterStep(std::span<const std::uint8_t> data, std::size_t i,
                                          bool final) {
  const std::uint8_t b = data[i];
  if (settings_only_ && b != kEsc && b != kSi && b != kDc2) return 1;
  switch (b) {
    case kCr:
      x_ = 0;
      return 1;
    case kLf:
      // Like the printers of the time, a line feed prints the line and starts the next at
      // the left margin.
      x_ = 0;
      LineFeed(spacing_);
      return 1;
    case kFf:
      NewPage();
      return 1;
    case kTab: {
      const double tab = kTabColumns * CellWidth(pitch_);
      x_ = std::min(kLineWidth, (static_cast<int>((x_ + kEpsilon) / tab) + 1) * tab);
      return 1;
    }
    case kBackspace:
      x_ = std::max(0.0, x_ - CellWidth(pitch_));
      return 1;
    case kSi:
      pitch_ = Pitch::Condensed;
      return 1;
    case kDc2:
      pitch_ = Pitch::Pica;
      return 1;
    case kEsc:
      return Escape(data, i, final);
    default:
      if (b >= 32 && b != kDel) Draw(b);
      return 1;
  }
}

std::size_t DotMatrixPrinter::Escape(std::span<const std::uint8_t> data, std::size_t i,
                                     bool final) {
  const std::optional<std::size_t> length = EscapeLength(data, i);
  if (!length) return final ? data.size() - i : 0;
  if (*length < 2) return *length;
  const std::uint8_t command = data[i + 1];
  const std::uint8_t n = *length > 2 ? data[i + 2] : 0;
  switch (command) {
    case '@':
      Reset();
      break;
    case kSi:
      pitch_ = Pitch::Condensed;
      break;
    case '!':
      pitch_ = (n & 4) != 0 ? Pitch::Condensed : Pitch::Pica;
      break;
    case 'S':
      script_ = (n == 0 || n == '0') ? Script::Super : Script::Sub;
      break;
    case 'T':
      script_ = Script::None;
      break;
    case '0':
      spacing_ = kInch / 8;
      break;
    case '1':
      spacing_ = 7 * kInch / 72;
      break;
    case '2':
      spacing_ = kInch / 6;
      break;
    case '3':
      spacing_ = n * kInch / 216;
      break;
    case 'A':
      spacing_ = n * kInch / 72;
      break;
    case 'J':
      if (!settings_only_) LineFeed(n * kInch / 216);
      break;
    default:
      break;
  }
  return *length;
}

void DotMatrixPrinter::Apply(Action action) {
  switch (action) {
    case Action::Condensed:
      pitch_ = Pitch::Condensed;
      break;
    case Action::Normal:
      pitch_ = Pitch::Pica;
      break;
    case Action::SubscriptOn:
      script_ = Script::Sub;
      break;
    case Action::SubscriptOff:
      script_ = Script::None;
      break;
    case Action::Spacing772:
      spacing_ = 7 * kInch / 72;
      break;
    case Action::Spacing18:
      spacing_ = kInch / 8;
      break;
  }
}

void DotMatrixPrinter::Reset() {
  pitch_ = Pitch::Pica;
  script_ = Script::None;
  spacing_ = kLineHeight;
}

void DotMatrixPrinter::LineFeed(double by) {
  y_ += by;
}

void DotMatrixPrinter::Draw(std::uint8_t code) {
  const double width = CellWidth(pitch_);
  if (x_ + width > kLineWidth + kEpsilon) {  // the line is full: the printer goes on below
    x_ = 0;
    LineFeed(spacing_);
  }
  if (y_ + kLineHeight > geometry_.height + kEpsilon) {  // past the bottom: the next form
    const double x = x_;
    NewPage();
    x_ = x;
  }
  const double left = geometry_.left + x_;
  GlyphRun* run = page_.runs.empty() ? nullptr : &page_.runs.back();
  if (run == nullptr || run->line_top != y_ || run->pitch != pitch_ || run->script != script_ ||
      std::abs(run->x + static_cast<double>(run->codes.size()) * width - left) > kEpsilon) {
    page_.runs.push_back({left, y_, pitch_, script_, {}});
    run = &page_.runs.back();
  }
  run->codes.push_back(static_cast<char>(code));
  x_ += width;
}

void DotMatrixPrinter::NewPage() {
  ++pages_out_;
  page_out_(page_);
  page_.runs.clear();
  x_ = 0;
  y_ = geometry_.top;
}

}  // namespace katalox::platform
