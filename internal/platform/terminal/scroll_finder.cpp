#include "platform/terminal/scroll_finder.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/device.h"

namespace katalox::platform::terminal {
namespace {

constexpr int kMoveCost = 7;    // a cursor address
constexpr int kGapCost = 4;     // the most a step over unchanged cells costs
constexpr int kColourCost = 8;  // one colour change
constexpr std::size_t kMostShifts = 4;

std::uint64_t RowHash(const ShownCell* row) {
  std::uint64_t h = 1469598103934665603ull;
  for (int c = 0; c < kColumns; ++c) {
    h ^= row[c];
    h *= 1099511628211ull;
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
  int cost = 0;
  int last = -1;
  ShownCell look = kUnknownCell;
  for (int c = 0; c < kColumns; ++c) {
    if (shown != nullptr && shown[c] == next[c]) continue;
    cost += last < 0 ? kMoveCost : std::min(c - last - 1, kGapCost);
    const ShownCell this_look = IsBlank(next[c]) ? next[c] & 0xF000 : next[c] & ~0xFFu;
    if (this_look != look) cost += kColourCost;
    look = this_look;
    cost += glyph_length[GlyphOf(next[c])];
    last = c;
  }
  return cost;
}

std::optional<RowScroll> FindScroll(const ShownCell* shown, const ShownCell* next, int rows,
                                    const ScrollChoices& choices) {
  if (rows < 2 || (!choices.up && !choices.down)) return std::nullopt;
  const auto& lengths = *choices.glyph_length;
  // Each changed row that the terminal shows elsewhere votes for that distance.
  std::unordered_multimap<std::uint64_t, int> shown_rows;
  std::vector<int> in_place(static_cast<std::size_t>(rows)), redrawn(in_place.size());
  int changed = 0;
  for (int r = 0; r < rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    in_place[i] = RowCost(Row(shown, r), Row(next, r), lengths);
    redrawn[i] = RowCost(nullptr, Row(next, r), lengths);
    if (in_place[i] > 0) ++changed;
    shown_rows.emplace(RowHash(Row(shown, r)), r);
  }
  // A scroll leaves at least one row to draw afresh: it pays only where two rows changed.
  if (changed < 2) return std::nullopt;
  std::vector<std::pair<int, int>> votes;  // shift, count
  for (int r = 0; r < rows; ++r) {
    if (in_place[static_cast<std::size_t>(r)] == 0) continue;
    const auto [from, to] = shown_rows.equal_range(RowHash(Row(next, r)));
    for (auto it = from; it != to; ++it) {
      const int shift = it->second - r;
      if (shift == 0 || !SameRow(Row(shown, it->second), Row(next, r))) continue;
      if ((shift > 0 && !choices.up) || (shift < 0 && !choices.down)) continue;
      auto v = std::find_if(votes.begin(), votes.end(), [&](auto& p) { return p.first == shift; });
      if (v == votes.end()) {
        votes.emplace_back(shift, 1);
      } else {
        ++v->second;
      }
    }
  }
  std::sort(votes.begin(), votes.end(), [](auto& a, auto& b) { return a.second > b.second; });
  if (votes.size() > kMostShifts) votes.resize(kMostShifts);

  std::optional<RowScroll> best;
  int best_saving = 0;
  // Sums from row 0 up to each row of what the rows save when they show the row shift away
  // (gain), and when they are left blank (vacated).
  std::vector<int> gain(in_place.size() + 1), vacated(in_place.size() + 1);
  for (const auto& vote : votes) {
    const int shift = vote.first, n = std::abs(shift);
    for (int r = 0; r < rows; ++r) {
      const auto i = static_cast<std::size_t>(r);
      const int from = r + shift;
      const int g = from >= 0 && from < rows
                        ? in_place[i] - RowCost(Row(shown, from), Row(next, r), lengths)
                        : -1000000;
      gain[i + 1] = gain[i] + g;
      vacated[i + 1] = vacated[i] + in_place[i] - redrawn[i];
    }
    const auto sum = [](const std::vector<int>& s, int from, int to) {
      return s[static_cast<std::size_t>(to)] - s[static_cast<std::size_t>(from)];
    };
    for (int top = 0; top < rows; ++top) {
      for (int bottom = top + n; bottom < rows; ++bottom) {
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
