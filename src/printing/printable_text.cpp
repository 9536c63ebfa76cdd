#include "printing/printable_text.h"

namespace katalox {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDel = 0x7F;

// On the printer these bytes are commands, not glyphs: a form feed in a comment would eject
// the page, 0Fh turn the rest of the report condensed, ESC start a command.  The screen
// shows them as the PC's symbols, but a printer in its usual mode prints none of them, and
// no symbol of the upper half looks like them.  A question mark stands in: it prints on
// every printer whatever character table it is set to, the PDF face draws it, and no DOS
// file name holds one.
char PrintedAs(unsigned char byte) {
  return byte < kFirstPrintable || byte == kDel ? kControlStandIn : static_cast<char>(byte);
}

}  // namespace

void AppendPrintable(std::string& out, std::string_view text) {
  const std::size_t at = out.size();
  out.resize(at + text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out[at + i] = PrintedAs(static_cast<unsigned char>(text[i]));
  }
}

std::string PrintableText(std::string_view text) {
  std::string out;
  AppendPrintable(out, text);
  return out;
}

}  // namespace katalox
