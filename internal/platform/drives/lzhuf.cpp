#include "platform/drives/lzhuf.h"

#include <array>
#include <cstring>

namespace katalox::platform {
namespace {

constexpr unsigned kWindow = 4096;                             // N
constexpr unsigned kLongest = 60;                              // F: the longest match
constexpr unsigned kShortest = 3;                              // THRESHOLD + 1
constexpr unsigned kSymbols = 256 - kShortest + 1 + kLongest;  // N_CHAR: literals, lengths
constexpr unsigned kNodes = kSymbols * 2 - 1;  // T: the tree's leaves and inner nodes
constexpr unsigned kRoot = kNodes - 1;         // R
constexpr unsigned kMostFrequent = 0x8000;     // then the counts are halved

// A match's distance: its upper 6 bits in a prefix code of 3 to 8 bits, the lower 6 as they
// are.  The codes come in runs of one length: 1 of 3 bits, 3 of 4, 8 of 5, 12 of 6, 24 of 7
// and 16 of 8; for each first byte, the upper bits and the code's length.
struct DistanceCodes {
  std::array<std::uint8_t, 256> upper{};
  std::array<std::uint8_t, 256> length{};
};

constexpr DistanceCodes kDistanceCodes = [] {
  DistanceCodes codes;
  constexpr std::array<unsigned, 6> kRun = {1, 3, 8, 12, 24, 16};
  unsigned byte = 0, upper = 0;
  for (unsigned r = 0; r < kRun.size(); ++r) {
    const unsigned bits = 3 + r;
    for (unsigned n = 0; n < kRun[r]; ++n, ++upper) {
      for (unsigned k = 0; k < 1u << (8 - bits); ++k, ++byte) {
        codes.upper[byte] = static_cast<std::uint8_t>(upper);
        codes.length[byte] = static_cast<std::uint8_t>(bits);
      }
    }
  }
  return codes;
}();

class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> in) : in_(in) {}
  std::size_t Left() const { return in_.size() * 8 - at_; }
  // The next bits, most significant first; the caller has made sure they are there.
  unsigned Bits(unsigned n) {
    unsigned v = 0;
    for (unsigned i = 0; i < n; ++i, ++at_) v = v << 1 | ((in_[at_ >> 3] >> (7 - (at_ & 7))) & 1u);
    return v;
  }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
};

// The adaptive Huffman tree of the symbols.  Leaves are son values of kNodes and above
// (kNodes + symbol); an inner node's son is the first of its two children.  Only the
// decoded symbols change the tree, never the bits as such, so it stays a tree and every
// index inside its table.
class SymbolTree {
 public:
  SymbolTree() {
    for (unsigned i = 0; i < kSymbols; ++i) {
      freq_[i] = 1;
      son_[i] = static_cast<std::uint16_t>(i + kNodes);
      prnt_[i + kNodes] = static_cast<std::uint16_t>(i);
    }
    for (unsigned i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
      freq_[j] = static_cast<std::uint16_t>(freq_[i] + freq_[i + 1]);
      son_[j] = static_cast<std::uint16_t>(i);
      prnt_[i] = prnt_[i + 1] = static_cast<std::uint16_t>(j);
    }
    freq_[kNodes] = 0xFFFF;  // stops the climb in Update
    prnt_[kRoot] = 0;
  }

  // The next symbol, or false when its code runs past the input.
  bool Decode(BitReader& bits, unsigned& symbol) {
    unsigned c = son_[kRoot];
    while (c < kNodes) {
      if (bits.Left() == 0) return false;
      c = son_[c + bits.Bits(1)];
    }
    symbol = c - kNodes;
    Update(symbol);
    return true;
  }

 private:
  // Halves the counts and builds the tree anew from its leaves.
  void Rebuild() {
    unsigned j = 0;
    for (unsigned i = 0; i < kNodes; ++i) {
      if (son_[i] >= kNodes) {
        freq_[j] = static_cast<std::uint16_t>((freq_[i] + 1) / 2);
        son_[j] = son_[i];
        ++j;
      }
    }
    for (unsigned i = 0, j2 = kSymbols; j2 < kNodes; i += 2, ++j2) {
      const auto f = static_cast<std::uint16_t>(freq_[i] + freq_[i + 1]);
      freq_[j2] = f;
      unsigned k = j2 - 1;
      while (f < freq_[k]) --k;
      ++k;
      const std::size_t moved = j2 - k;
      std::memmove(freq_.data() + k + 1, freq_.data() + k, moved * sizeof freq_[0]);
      freq_[k] = f;
      std::memmove(son_.data() + k + 1, son_.data() + k, moved * sizeof son_[0]);
      son_[k] = static_cast<std::uint16_t>(i);
    }
    for (unsigned i = 0; i < kNodes; ++i) {
      const unsigned k = son_[i];
      if (k >= kNodes) {
        prnt_[k] = static_cast<std::uint16_t>(i);
      } else {
        prnt_[k] = prnt_[k + 1] = static_cast<std::uint16_t>(i);
      }
    }
  }

  // Counts the symbol once more, moving nodes so that the counts stay in order.
  void Update(unsigned symbol) {
    if (freq_[kRoot] == kMostFrequent) Rebuild();
    unsigned c = prnt_[symbol + kNodes];
    do {
      const unsigned k = ++freq_[c];
      if (k > freq_[c + 1]) {
        unsigned l = c + 1;
        while (k > freq_[++l]) {
        }
        --l;
        freq_[c] = freq_[l];
        freq_[l] = static_cast<std::uint16_t>(k);
        const unsigned i = son_[c];
        prnt_[i] = static_cast<std::uint16_t>(l);
        if (i < kNodes) prnt_[i + 1] = static_cast<std::uint16_t>(l);
        const unsigned j = son_[l];
        son_[l] = static_cast<std::uint16_t>(i);
        prnt_[j] = static_cast<std::uint16_t>(c);
        if (j < kNodes) prnt_[j + 1] = static_cast<std::uint16_t>(c);
        son_[c] = static_cast<std::uint16_t>(j);
        c = l;
      }
      c = prnt_[c];
    } while (c != 0);
  }

  std::array<std::uint16_t, kNodes + 1> freq_{};
  std::array<std::uint16_t, kNodes + kSymbols> prnt_{};
  std::array<std::uint16_t, kNodes> son_{};
};

// A match's distance back from the byte before it, or false when it runs past the input.
bool DecodeDistance(BitReader& bits, unsigned& distance) {
  if (bits.Left() < 8) return false;
  const unsigned first = bits.Bits(8);
  const unsigned more = kDistanceCodes.length[first] - 2u;
  if (bits.Left() < more) return false;
  const unsigned low = (first << more | bits.Bits(more)) & 0x3F;
  distance = static_cast<unsigned>(kDistanceCodes.upper[first]) << 6 | low;
  return true;
}

}  // namespace

bool UnpackLzhuf(std::span<const std::uint8_t> in, std::size_t limit,
                 std::vector<std::uint8_t>& out) {
  out.clear();
  BitReader bits(in);
  SymbolTree tree;
  // The window starts as spaces, as the compressor's did; its last kLongest bytes are never
  // matched before they are written.
  std::array<std::uint8_t, kWindow> window{};
  std::memset(window.data(), ' ', kWindow - kLongest);
  unsigned r = kWindow - kLongest;
  const auto put = [&](std::uint8_t byte) {
    if (out.size() >= limit) return false;
    out.push_back(byte);
    window[r] = byte;
    r = (r + 1) % kWindow;
    return true;
  };
  unsigned symbol = 0, distance = 0;
  while (tree.Decode(bits, symbol)) {
    if (symbol < 256) {
      if (!put(static_cast<std::uint8_t>(symbol))) return false;
      continue;
    }
    if (!DecodeDistance(bits, distance)) break;
    const unsigned from = (r + kWindow - distance - 1) % kWindow;
    const unsigned length = symbol - 256 + kShortest;
    for (unsigned k = 0; k < length; ++k)
      if (!put(window[(from + k) % kWindow])) return false;
  }
  return true;
}

}  // namespace katalox::platform
