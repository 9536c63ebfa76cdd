#include "platform/terminal/key_decoder.h"

#include <charconv>
#include <optional>
#include <utility>

#include "common/ascii_case.h"
#include "platform/cp437.h"

namespace katalox::platform::terminal {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::size_t kMaxSequence = 32;

// PC scan codes.
constexpr std::uint8_t kF1 = 59, kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                       kDown = 80, kPgDn = 81, kIns = 82, kDel = 83, kBackTab = 15;
// The extended key of a key with no PC code: the scan code of the PC's own Ctrl+Break.
constexpr std::uint8_t kNoScanCode = 0;

void Key(std::vector<InputEvent>& out, std::uint8_t code) {
  InputEvent e;
  e.key = code;
  out.push_back(e);
}

void Extended(std::vector<InputEvent>& out, std::uint8_t scan) {
  Key(out, 0);
  Key(out, scan);
}

std::optional<std::uint8_t> AltScan(std::uint8_t c) {
  static constexpr std::uint8_t kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (const std::uint8_t letter = ToUpperAscii(c); letter >= 'A' && letter <= 'Z') {
    return kLetters[letter - 'A'];
  }
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + c - '1');
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return std::nullopt;
}

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl).
enum class Mod { None, Shift, Alt, Ctrl };
Mod ModFromParam(int param) {
  const int bits = param - 1;
  if (bits <= 0) return Mod::None;
  if (bits & 4) return Mod::Ctrl;
  if (bits & 2) return Mod::Alt;
  return Mod::Shift;
}

// F1..F12 (index 0..11) with a modifier.
std::uint8_t FunctionKey(int index, Mod mod) {
  if (index >= 10) {  // F11, F12 of the enhanced keyboard
    static constexpr std::uint8_t kBase[] = {133, 135, 139, 137};
    return static_cast<std::uint8_t>(kBase[static_cast<int>(mod)] + index - 10);
  }
  static constexpr std::uint8_t kBase[] = {kF1, kShiftF1, kAltF1, kCtrlF1};
  return static_cast<std::uint8_t>(kBase[static_cast<int>(mod)] + index);
}

// A navigation key with a modifier: Shift leaves it as it is, as on the PC.
std::uint8_t NavigationKey(std::uint8_t scan, Mod mod) {
  if (mod == Mod::Ctrl) {
    switch (scan) {
      case kHome:
        return 119;
      case kUp:
        return 141;
      case kPgUp:
        return 132;
      case kLeft:
        return 115;
      case kRight:
        return 116;
      case kEnd:
        return 117;
      case kDown:
        return 145;
      case kPgDn:
        return 118;
      case kIns:
        return 146;
      case kDel:
        return 147;
    }
  }
  if (mod == Mod::Alt) return static_cast<std::uint8_t>(scan + 80);  // Alt+Home 151 .. Alt+Del 163
  return scan;
}

std::vector<int> Params(std::string_view s) {
  std::vector<int> out;
  while (true) {
    int v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc{}) v = 1;  // an empty parameter is the default, 1
    out.push_back(v);
    const auto semi = s.find(';');
    if (semi == std::string_view::npos) break;
    s.remove_prefix(semi + 1);
  }
  return out;
}

bool AllDigitsAndSemicolons(std::string_view s) {
  for (char c : s) {
    if ((c < '0' || c > '9') && c != ';') return false;
  }
  return true;
}

std::optional<std::uint8_t> NavigationFinal(char f) {
  switch (f) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
  }
  return std::nullopt;
}

// "CSI params final", without the CSI.
void DecodeCsi(KeyDecoder& d, std::string_view body, std::vector<InputEvent>& out) {
  const char f = body.back();
  std::string_view params = body.substr(0, body.size() - 1);
  if (!params.empty() && params.front() == '<') {
    if (auto e = SgrMouseReport(d.buttons, params.substr(1), f, d.rows)) out.push_back(*e);
    return;
  }
  if (!AllDigitsAndSemicolons(params)) return;  // private or intermediate bytes: not a key
  const std::vector<int> p = Params(params);
  const Mod mod = ModFromParam(p.size() > 1 ? p[1] : 1);
  if (f == '~') {
    switch (p[0]) {
      case 1:
      case 7:
        return Extended(out, NavigationKey(kHome, mod));
      case 2:
        return Extended(out, NavigationKey(kIns, mod));
      case 3:
        return Extended(out, NavigationKey(kDel, mod));
      case 4:
      case 8:
        return Extended(out, NavigationKey(kEnd, mod));
      case 5:
        return Extended(out, NavigationKey(kPgUp, mod));
      case 6:
        return Extended(out, NavigationKey(kPgDn, mod));
    }
    if (p[0] >= 11 && p[0] <= 15) return Extended(out, FunctionKey(p[0] - 11, mod));
    if (p[0] >= 17 && p[0] <= 21) return Extended(out, FunctionKey(p[0] - 12, mod));
    if (p[0] == 23 || p[0] == 24) return Extended(out, FunctionKey(p[0] - 13, mod));
    return;
  }
  if (auto nav = NavigationFinal(f)) return Extended(out, NavigationKey(*nav, mod));
  if (f >= 'P' && f <= 'S') return Extended(out, FunctionKey(f - 'P', mod));
  if (f == 'Z') return Extended(out, kBackTab);
}

// "SS3 [modifier] final", without the SS3: cursor keys, F1-F4 and the application keypad.
void DecodeSs3(std::string_view body, std::vector<InputEvent>& out) {
  const char f = body.back();
  const std::string_view params = body.substr(0, body.size() - 1);
  const std::vector<int> p = Params(params);
  const Mod mod = params.empty() ? Mod::None : ModFromParam(p.back());
  if (auto nav = NavigationFinal(f)) return Extended(out, NavigationKey(*nav, mod));
  if (f >= 'P' && f <= 'S') return Extended(out, FunctionKey(f - 'P', mod));
  switch (f) {  // keypad without Num Lock
    case 'p':
      return Extended(out, kIns);
    case 'q':
      return Extended(out, kEnd);
    case 'r':
      return Extended(out, kDown);
    case 's':
      return Extended(out, kPgDn);
    case 't':
      return Extended(out, kLeft);
    case 'v':
      return Extended(out, kRight);
    case 'w':
      return Extended(out, kHome);
    case 'x':
      return Extended(out, kUp);
    case 'y':
      return Extended(out, kPgUp);
    case 'n':
      return Extended(out, kDel);
    case 'M':
      return Key(out, 13);
    case 'j':
      return Key(out, '*');
    case 'k':
      return Key(out, '+');
    case 'l':
      return Key(out, ',');
    case 'm':
      return Key(out, '-');
    case 'o':
      return Key(out, '/');
    case 'X':
      return Key(out, '=');
  }
}

void Finish(KeyDecoder& d, std::vector<InputEvent>& out) {
  const std::string seq = std::move(d.pending);
  const bool overflow = d.discard;
  d.pending.clear();
  d.discard = false;
  if (overflow) return;
  for (const KeyBinding& b : d.bindings) {
    if (b.sequence == seq) {
      if (b.extended) {
        Extended(out, b.code);
      } else {
        Key(out, b.code);
      }
      return;
    }
  }
  const std::string_view body = std::string_view(seq).substr(2);
  if (seq[1] == 'O') return DecodeSs3(body, out);
  if (body.size() == 2 && body[0] == '[') {  // Linux console F1-F5: CSI [ A .. E
    if (body[1] >= 'A' && body[1] <= 'E') Extended(out, FunctionKey(body[1] - 'A', Mod::None));
    return;
  }
  if (body.size() == 4 && body[0] == 'M') {
    if (auto e = X10MouseReport(d.buttons, static_cast<std::uint8_t>(body[1]),
                                static_cast<std::uint8_t>(body[2]),
                                static_cast<std::uint8_t>(body[3]), d.rows)) {
      out.push_back(*e);
    }
    return;
  }
  DecodeCsi(d, body, out);
}

int Utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

void FinishUtf8(KeyDecoder& d, std::vector<InputEvent>& out) {
  const auto& s = d.pending;
  const auto lead = static_cast<std::uint8_t>(s[0]);
  char32_t cp = lead & (0x7F >> s.size());
  for (std::size_t i = 1; i < s.size(); ++i)
    cp = (cp << 6) | (static_cast<std::uint8_t>(s[i]) & 0x3F);
  d.pending.clear();
  const bool after_alt = std::exchange(d.discard, false);
  const bool overlong = (s.size() == 3 && cp < 0x800) || (s.size() == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return;
  // A character CP437 lacks, or keeps among its control codes (a smiley is code 1, the left
  // arrow 27, Escape), arrives as a key that means nothing to any screen, so that each does
  // with it what it does with any other key: beep, most of them.  So with Alt, too; Alt with
  // a character that CP437 holds has no PC code, and nothing comes of it.
  const auto code = UnicodeToCp437(cp);
  if (!code || *code < 0x80) return Extended(out, kNoScanCode);
  if (!after_alt) Key(out, *code);
}

void Start(KeyDecoder& d, std::uint8_t byte, std::vector<InputEvent>& out) {
  if (byte == kEsc) {
    d.pending.assign(1, static_cast<char>(byte));
  } else if (byte == 127) {
    Key(out, 8);  // Backspace, whichever byte the terminal sends for it
  } else if (byte == 0) {
    Extended(out, 3);  // Ctrl+@, as the PC gives it
  } else if (byte < 0x80) {
    Key(out, byte);
  } else if (Utf8Length(byte) != 0) {
    d.pending.assign(1, static_cast<char>(byte));
  }
  // a stray continuation or invalid byte is dropped
}

bool IsFinal(std::uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}
bool IsParamOrIntermediate(std::uint8_t b) {
  return b >= 0x20 && b <= 0x3F;
}

void Append(KeyDecoder& d, std::uint8_t byte) {
  if (d.pending.size() < kMaxSequence) {
    d.pending.push_back(static_cast<char>(byte));
  } else {
    d.discard = true;
  }
}

}  // namespace

std::vector<KeyCapability> TerminfoKeyCapabilities() {
  std::vector<KeyCapability> caps = {
      {"khome", kHome, true}, {"kcuu1", kUp, true},     {"kpp", kPgUp, true},
      {"kcub1", kLeft, true}, {"kcuf1", kRight, true},  {"kend", kEnd, true},
      {"kcud1", kDown, true}, {"knp", kPgDn, true},     {"kich1", kIns, true},
      {"kdch1", kDel, true},  {"kcbt", kBackTab, true}, {"ka1", kHome, true},
      {"ka3", kPgUp, true},   {"kc1", kEnd, true},      {"kc3", kPgDn, true},
      {"kent", 13, false},    {"kf11", 133, true},      {"kf12", 134, true},
  };
  static constexpr const char* kNames[] = {"kf1",  "kf2",  "kf3",  "kf4",  "kf5",  "kf6",  "kf7",
                                           "kf8",  "kf9",  "kf10", "kf11", "kf12", "kf13", "kf14",
                                           "kf15", "kf16", "kf17", "kf18", "kf19", "kf20", "kf21",
                                           "kf22", "kf23", "kf24", "kf25", "kf26", "kf27", "kf28",
                                           "kf29", "kf30", "kf31", "kf32", "kf33", "kf34"};
  for (int i = 0; i < 10; ++i) {
    // kf13.. are the shifted, kf25.. the control function keys.
    caps.push_back({kNames[i], static_cast<std::uint8_t>(kF1 + i), true});
    caps.push_back({kNames[12 + i], static_cast<std::uint8_t>(kShiftF1 + i), true});
    caps.push_back({kNames[24 + i], static_cast<std::uint8_t>(kCtrlF1 + i), true});
  }
  return caps;
}

void DecodeByte(KeyDecoder& d, std::uint8_t byte, std::vector<InputEvent>& out) {
  if (d.pending.empty()) return Start(d, byte, out);

  const auto first = static_cast<std::uint8_t>(d.pending[0]);
  if (first != kEsc) {  // inside a UTF-8 character
    if ((byte & 0xC0) != 0x80) {
      d.pending.clear();
      d.discard = false;
      return Start(d, byte, out);
    }
    d.pending.push_back(static_cast<char>(byte));
    if (static_cast<int>(d.pending.size()) == Utf8Length(first)) FinishUtf8(d, out);
    return;
  }

  if (d.pending.size() == 1) {
    if (byte == '[' || byte == 'O') return Append(d, byte);
    d.pending.clear();
    if (byte == kEsc) {  // Escape pressed twice
      Key(out, 27);
      d.pending.assign(1, static_cast<char>(kEsc));
      return;
    }
    if (auto scan = AltScan(byte)) return Extended(out, *scan);
    // Alt with anything else has no PC code; a UTF-8 character after it is read whole (see
    // FinishUtf8).
    if (Utf8Length(byte) != 0) {
      d.pending.assign(1, static_cast<char>(byte));
      d.discard = true;
    }
    return;
  }

  const bool csi = d.pending[1] == '[';
  const std::size_t n = d.pending.size();
  if (csi && n >= 3 && d.pending[2] == 'M') {  // X10 mouse: 3 raw bytes
    Append(d, byte);
    if (d.pending.size() == 6) Finish(d, out);
    return;
  }
  if (csi && n == 3 && d.pending[2] == '[') {  // Linux console F-keys: one more byte
    Append(d, byte);
    return Finish(d, out);
  }
  if (IsFinal(byte)) {
    Append(d, byte);
    if (csi && n == 2 && (byte == 'M' || byte == '[')) return;  // those two run on
    return Finish(d, out);
  }
  if (IsParamOrIntermediate(byte)) return Append(d, byte);
  // Anything else breaks the sequence off: drop it and take the byte afresh.
  d.pending.clear();
  d.discard = false;
  Start(d, byte, out);
}

void DecodeBytes(KeyDecoder& d, std::string_view bytes, std::vector<InputEvent>& out) {
  for (char c : bytes) DecodeByte(d, static_cast<std::uint8_t>(c), out);
}

void DecodePause(KeyDecoder& d, std::vector<InputEvent>& out) {
  if (d.pending == "\x1b") Key(out, 27);
  if (d.pending == "\x1bO") Extended(out, 24);  // Alt+O, which SS3 looks like at first
  d.pending.clear();
  d.discard = false;
}

DecoderWait Waiting(const KeyDecoder& d) {
  if (d.pending.empty()) return DecoderWait::None;
  return d.pending == "\x1b" ? DecoderWait::Escape : DecoderWait::Sequence;
}

}  // namespace katalox::platform::terminal
