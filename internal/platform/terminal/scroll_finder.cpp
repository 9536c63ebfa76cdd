#include "platform/terminal/scroll_finder.h"

#include <algorithm>
#include <cstring>

#include "platform/device.h"

namespace katalox::platform::terminal {
namespace {

constexpr int kMoveCost = 7;    // a cursor address
constexpr int kGapCost = 4;     // the most a step over unchanged cells costs
constexpr int kColourCost = 8;  // one colour change
constexpr std::size_t kMostShifts = 4;

// Two cells a step: rows that differ nearly always hash apart, and equal ones are compared
// whole before they count.
std::uint64_t RowHash(const ShownCell* row) {
  std::uint64_t h = 0;
  for (int c = 0; c < kColumns; c += 2) {
    const std::uint64_t pair = row[c] | static_cast<std::uint64_t>(row[c + 1]) << 32;
    h = (h ^ pair) * 0x9E3779B97F4A7C15ull;
  }
  return h;
}

bool SameRow(const ShownCell* a, const ShownCell* b) {
  return std::memcmp(a, b, sizeof(ShownCell) * kColumns) == 0;
}

const ShownCell* Row(const ShownCell* cells, int r) {
  return cells + static_cast<std::ptrdiff_t>(r) * kColumns;
}

}  // namespace

int RowCost(const ShownCell* shown, const ShownCell* next,
            const std::array<std::uint8_t, 256>& glyph_length) {
  if (shown != nullptr && SameRow(shown, next)) return 0;
  // A blank's look is only its background already (ShownCellOf), so the bits above the glyph
  // tell colour changes apart.
  int cost = 0;
  int last = -1;
  ShownCell look = kUnknownCell;
  for (int c = 0; c < kColumns; ++c) {
    const ShownCell cell = next[c];
    if (shown != nullptr && shown[c] == cell) continue;
    cost += last < 0 ? kMoveCost : std::min(c - last - 1, kGapCost);
    const ShownCell this_look = cell & ~0xFFu;
    cost += this_look != look ? kColourCost : 0;
    look = this_look;
    cost += glyph_length[cell & 0xFFu];
    last = c;
  }
  return cost;
}

std::optional<RowScroll> FindScroll(const ShownCell* shown, const ShownCell* next, int rows,
                                    const ScrollChoices& choices) {
  if (rows < 2 || rows > kMaxRows || (!choices.up && !choices.down)) return std::nullopt;
  const auto& lengths = *choices.glyph_length;
  std::array<std::uint64_t, kMaxRows> shown_hash{}, next_hash{};
  std::array<bool, kMaxRows> changed{};
  int changed_rows = 0, first = rows, last = -1;
  for (int r = 0; r < rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    changed[i] = !SameRow(Row(shown, r), Row(next, r));
    if (!changed[i]) continue;
    ++changed_rows;
    first = std::min(first, r);
    last = r;
    next_hash[i] = RowHash(Row(next, r));
  }
  // A scroll leaves at least one row to draw afresh: it pays only where two rows changed.
  if (changed_rows < 2) return std::nullopt;
  // A region lies between the first and the last changed row (one reaching past them would
  // only spoil rows that are right), and so do the rows that move within it.
  for (int r = first; r <= last; ++r)
    shown_hash[static_cast<std::size_t>(r)] = RowHash(Row(shown, r));
  // Each changed row that the terminal shows elsewhere votes for that distance.
  std::array<std::pair<int, int>, kMaxRows * 2> votes{};  // shift, count
  std::size_t shifts = 0;
  for (int r = 0; r < rows; ++r) {
    if (!changed[static_cast<std::size_t>(r)]) continue;
    for (int from = first; from <= last; ++from) {
      const int shift = from - r;
      if (shift == 0 ||
          shown_hash[static_cast<std::size_t>(from)] != next_hash[static_cast<std::size_t>(r)])
        continue;
      if ((shift > 0 && !choices.up) || (shift < 0 && !choices.down)) continue;
      if (!SameRow(Row(shown, from), Row(next, r))) continue;
      auto v = std::find_if(votes.begin(), votes.begin() + static_cast<std::ptrdiff_t>(shifts),
                            [&](auto& p) { return p.first == shift; });
      if (v == votes.begin() + static_cast<std::ptrdiff_t>(shifts)) {
        votes[shifts++] = {shift, 1};
      } else {
        ++v->second;
      }
    }
  }
  if (shifts == 0) return std::nullopt;
  std::sort(votes.begin(), votes.begin() + static_cast<std::ptrdiff_t>(shifts),
            [](auto& a, auto& b) { return a.second > b.second; });
  shifts = std::min(shifts, kMostShifts);
  // Sums from the first changed row up to each row of what the rows save when they show the
  // row shift away (gain), and when they are left blank (vacated).
  std::array<int, kMaxRows> in_place{};
  std::array<int, kMaxRows + 1> gain{}, vacated{};
  for (int r = first; r <= last; ++r) {
    const auto i = static_cast<std::size_t>(r);
    in_place[i] = changed[i] ? RowCost(Row(shown, r), Row(next, r), lengths) : 0;
    vacated[i + 1] = vacated[i] + in_place[i] - RowCost(nullptr, Row(next, r), lengths);
  }
  std::optional<RowScroll> best;
  int best_saving = 0;
  const auto sum = [](const std::array<int, kMaxRows + 1>& s, int from, int to) {
    return s[static_cast<std::size_t>(to)] - s[static_cast<std::size_t>(from)];
  };
  for (std::size_t k = 0; k < shifts; ++k) {
    const int shift = votes[k].first, n = std::abs(shift);
    for (int r = first; r <= last; ++r) {
      const auto i = static_cast<std::size_t>(r);
      const int from = r + shift;
      const int g = from >= 0 && from < rows
                        ? in_place[i] - RowCost(Row(shown, from), Row(next, r), lengths)
                        : -1000000;
      gain[i + 1] = gain[i] + g;
    }
    for (int top = first; top <= last; ++top) {
      for (int bottom = top + n; bottom <= last; ++bottom) {
        // Up: top..bottom-n show the rows below them and the last n are left blank; down:
        // the first n are left blank.
        const int saving =
            shift > 0 ? sum(gain, top, bottom - n + 1) + sum(vacated, bottom - n + 1, bottom + 1)
                      : sum(vacated, top, top + n) + sum(gain, top + n, bottom + 1);
        if (saving <= best_saving) continue;
        const RowScroll scroll{top, bottom, shift};
        const int net = saving - choices.cost(scroll);
        if (net > best_saving) {
          best_saving = net;
          best = scroll;
        }
      }
    }
  }
  return best;
}

}  // namespace katalox::platform::terminal
