#include "platform/drives/short_names.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "platform/cp437.h"

namespace katalox::platform {
namespace {

struct Basis {
  std::string base;  // up to 8
  std::string ext;   // up to 3
  bool needs_tail = false;
};

// Upper case for the letters whose lower case code page 437 holds: the Latin-1 and Greek
// ones.  Others have no lower-case form there.
char32_t UpperLetter(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return ch - 0x20;
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return ch - 0x20;  // ß has no capital: 0xDF
  if (ch == 0xFF) return 0x178;                                  // ÿ
  if (ch == 0xB5) return 0x39C;                                  // µ
  if (ch == 0x3C2) return 0x3A3;                                 // final sigma
  if (ch >= 0x3B1 && ch <= 0x3C9) return ch - 0x20;              // Greek
  if (ch == 0x192) return 0x191;                                 // ƒ
  return ch;
}

// The basis-name rule: upper-case, characters that code page 437 lacks and invalid ones to
// '_', spaces and leading dots dropped, the part before the last dot (its dots dropped) and
// the part after it.  The result is in code page 437.
Basis MakeBasis(std::string_view name) {
  bool lossy = false;
  std::string mapped;
  for (std::size_t i = 0; i < name.size();) {
    const char32_t ch = UpperLetter(NextCodePoint(name, i));
    if (ch == ' ') {
      lossy = true;
    } else if (ch == '.') {
      mapped += '.';
    } else if (ch < 0x80) {
      if (ch < 0x20 || ch == 0x7F ||
          std::string_view("\"*+,/:;<=>?[\\]|").find(static_cast<char>(ch)) !=
              std::string_view::npos) {
        mapped += '_';
        lossy = true;
      } else {
        mapped += static_cast<char>(ch);
      }
    } else {
      // The PC's symbols for 01h-1Fh and 7Fh are control bytes, never name characters.
      const std::optional<std::uint8_t> code = UnicodeToCp437(ch);
      if (code && *code >= 0x80) {
        mapped += static_cast<char>(*code);
      } else {
        mapped += '_';
        lossy = true;
      }
    }
  }
  const std::size_t lead = mapped.find_first_not_of('.');
  if (lead == std::string::npos) {
    mapped.clear();
  } else if (lead > 0) {
    mapped.erase(0, lead);
    lossy = true;
  }
  Basis b;
  const std::size_t dot = mapped.rfind('.');
  std::string stem = dot == std::string::npos ? mapped : mapped.substr(0, dot);
  std::string ext = dot == std::string::npos ? std::string() : mapped.substr(dot + 1);
  if (std::count(stem.begin(), stem.end(), '.') > 0) {
    stem.erase(std::remove(stem.begin(), stem.end(), '.'), stem.end());
    lossy = true;
  }
  if (stem.size() > 8 || ext.size() > 3 || (dot != std::string::npos && ext.empty())) lossy = true;
  b.base = stem.substr(0, 8);
  b.ext = ext.substr(0, 3);
  if (b.base.empty()) {
    b.base = "_";
    lossy = true;
  }
  b.needs_tail = lossy;
  return b;
}

Name11 ToName11(const std::string& base, const std::string& ext) {
  Name11 out;
  out.fill(' ');
  std::copy(base.begin(),
            base.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(8, base.size())),
            out.begin());
  std::copy(ext.begin(),
            ext.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, ext.size())),
            out.begin() + 8);
  return out;
}

}  // namespace

std::vector<Name11> ShortNames(const std::vector<std::string>& names) {
  std::vector<Name11> out(names.size());
  std::vector<Basis> bases(names.size());
  std::set<Name11> taken;
  // Names that fit keep their own spelling first, so a generated one never takes theirs.
  for (std::size_t i = 0; i < names.size(); ++i) {
    bases[i] = MakeBasis(names[i]);
    if (bases[i].needs_tail) continue;
    const Name11 n = ToName11(bases[i].base, bases[i].ext);
    if (taken.insert(n).second) {
      out[i] = n;
    } else {
      bases[i].needs_tail = true;  // "a.txt" beside "A.TXT"
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!bases[i].needs_tail) continue;
    for (unsigned n = 1;; ++n) {
      const std::string tail = "~" + std::to_string(n);
      const std::string base =
          bases[i].base.substr(0, 8 - std::min<std::size_t>(8, tail.size())) + tail;
      const Name11 candidate = ToName11(base, bases[i].ext);
      if (taken.insert(candidate).second) {
        out[i] = candidate;
        break;
      }
    }
  }
  return out;
}

}  // namespace katalox::platform
