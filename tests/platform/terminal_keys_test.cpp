/*
 * Feeds terminal byte strings to a KeyDecoder and compares the events that come out, as text, with
 * the expected PC codes and mouse states. Decode does one whole exchange, the bytes and then the
 * pause that settles an escape still waiting; tests of split input call DecodeBytes or DecodeByte
 * themselves and look at Waiting in between. The decoder carries state from byte to byte, so each
 * table case starts with a fresh one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/mouse_reports.h"

namespace katalox::platform::terminal {
namespace {

// Events as text: keys as their codes, mouse events as "m<col>,<row>" plus the held buttons.
std::string Show(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) {
    if (!out.empty()) out += ' ';
    if (e.kind == InputEvent::Kind::Key) {
      // One event gives one number, so an extended key takes two events: cursor up shows as "0
      // 72".
      out += std::to_string(e.key);
    } else {
      out += "m" + std::to_string(e.col) + "," + std::to_string(e.row);
      // The letters come in the order L, R, M, whichever button went down first.
      if (e.left) out += "L";
      if (e.right) out += "R";
      if (e.middle) out += "M";
    }
  }
  return out;
}

// Feeds the bytes in one go, then lets the escape wait run out.
std::string Decode(KeyDecoder& d, const std::string& bytes) {
  std::vector<InputEvent> out;
  DecodeBytes(d, bytes, out);
  // A lone ESC could still begin a sequence, so its 27 comes out only here; an unfinished sequence
  // is dropped here.
  DecodePause(d, out);
  return Show(out);
}

// The bindings an xterm-256color terminfo entry gives (a few of them).
KeyDecoder XtermDecoder() {
  KeyDecoder d;
  // The third member, false, marks a plain code: keypad Enter is expected as 13 alone, where F1
  // gives "0 59".
  d.bindings = {{"\x1bOP", 59}, {"\x1b[15~", 63}, {"\x1b[1;2P", 84},
                {"\x1bOA", 72}, {"\x1b[3~", 83},  {"\x1bOM", 13, false}};
  return d;
}

TEST(KeyDecoder, TurnsTerminalBytesIntoPcCodes) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* codes;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: "\xc3a" would
  // be one escape, not two characters. The zero byte needs the counted constructor, since a plain
  // literal would end before it. Where input is dropped, a key next to it shows how much went: the
  // overlong sequence loses its "~" too, yet the q after it arrives as 113.
  const Case cases[] = {
      {"printable", "aZ ~", "97 90 32 126"},
      {"enter tab escape", "\r\t\x1b", "13 9 27"},
      {"backspace as 8 or 127", std::string("\x08\x7f"), "8 8"},
      {"ctrl letters are keys", "\x01\x03\x13\x1a", "1 3 19 26"},
      {"ctrl+@", std::string(1, '\0'), "0 3"},
      {"utf-8 in cp437", "\xc3\xa9\xe2\x95\x94\xc3\x9f", "130 201 225"},
      {"utf-8 cp437 lacks", "a\xc5\xafz", "97 0 0 122"},
      {"utf-8 symbol kept among control codes", "\xe2\x98\xba", "0 0"},
      {"broken utf-8",
       "\xc3"
       "a\xa9\xe2\x95",
       "97"},
      {"alt+letter",
       "\x1bx\x1bQ\x1b"
       "1",
       "0 45 0 16 0 120"},
      {"alt+other has no code",
       "\x1b,\x1b\xc3\xa9"
       "a",
       "97"},
      {"escape twice", "\x1b\x1b", "27 27"},
      {"terminfo f-keys", "\x1bOP\x1b[15~\x1b[1;2P", "0 59 0 63 0 84"},
      {"fallback f-keys", "\x1b[11~\x1b[21~\x1b[17;2~\x1b[[A\x1b[24~", "0 59 0 68 0 89 0 59 0 134"},
      {"fallback f1-f4 forms", "\x1b[1;5Q\x1bOS\x1b[1;3P", "0 95 0 62 0 104"},
      {"cursor keys both modes", "\x1bOA\x1b[B\x1b[C\x1bOD", "0 72 0 80 0 77 0 75"},
      {"home end pages ins del", "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
       "0 71 0 79 0 71 0 79 0 73 0 81 0 82 0 83"},
      {"modified cursor keys", "\x1b[1;5D\x1b[1;5C\x1b[1;2A\x1b[1;3H", "0 115 0 116 0 72 0 151"},
      {"keypad without num lock", "\x1bOw\x1bOx\x1bOs\x1bOp\x1bOn\x1bOM\x1bOk",
       "0 71 0 72 0 81 0 82 0 83 13 43"},
      {"shift+tab", "\x1b[Z", "0 15"},
      {"unknown csi dropped",
       "\x1b[?1;2c"
       "a\x1b[200~b\x1b[9999X",
       "97 98"},
      {"overlong sequence dropped", "\x1b[" + std::string(100, '1') + "~q", "113"},
      {"sequence broken by a control byte", "\x1b[1\r", "13"},
      {"unfinished sequence dropped", "\x1b[1;5", ""},
      {"esc O alone is alt+O", "\x1bO", "0 24"},
  };
  for (const Case& c : cases) {
    KeyDecoder d = XtermDecoder();
    EXPECT_EQ(Decode(d, c.bytes), c.codes) << c.name;
    // Even after an unfinished sequence nothing may stay behind, or it would swallow the next key.
    EXPECT_EQ(Waiting(d), DecoderWait::None) << c.name;
  }
}

// A key the code page cannot hold comes as a key that means nothing to any screen, the
// extended key 0 (the PC's Ctrl+Break), whether it comes whole, in pieces or after Alt: never as
// a control code, never lost without a trace.
TEST(KeyDecoder, KeysTheCodePageCannotHoldAreKeysWithoutACode) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;  // as the terminal hands them over
    const char* codes;
  };
  const Case cases[] = {
      {"euro", {"\xe2\x82\xac"}, "0 0"},
      {"cjk", {"\xe6\x97\xa5"}, "0 0"},
      {"left arrow, the glyph of Escape", {"\xe2\x86\x90"}, "0 0"},
      {"among other keys",
       {"a\xe2\x82\xac\xe6\x97\xa5"
        "b"},
       "97 0 0 0 0 98"},
      {"split over reads", {"\xe2", "\x82", "\xac"}, "0 0"},
      {"alt+euro", {"\x1b\xe2\x82\xac"}, "0 0"},
      {"alt+left arrow", {"\x1b", "\xe2\x86\x90"}, "0 0"},
      {"alt+e acute has no code, but is no stranger", {"\x1b\xc3\xa9"}, ""},
      {"four bytes", {"\xf0\x9f\x98\x80"}, "0 0"},
  };
  for (const Case& c : cases) {
    KeyDecoder d = XtermDecoder();
    std::vector<InputEvent> out;
    for (const std::string& bytes : c.reads) DecodeBytes(d, bytes, out);
    // Looked at before the pause: the last byte alone must complete the character, without a
    // timeout.
    EXPECT_EQ(Waiting(d), DecoderWait::None) << c.name;
    DecodePause(d, out);
    EXPECT_EQ(Show(out), c.codes) << c.name;
  }
}

TEST(KeyDecoder, TerminfoBindingsComeBeforeTheBuiltInMeaning) {
  KeyDecoder d;
  d.bindings = {{"\x1b[23~", 84}};  // a terminal whose Shift+F1 looks like F11 elsewhere
  // The second sequence has no binding here, so its 134 shows that the built-in meanings still
  // serve beside the bindings.
  EXPECT_EQ(Decode(d, "\x1b[23~\x1b[24~"), "0 84 0 134");
}

TEST(KeyDecoder, WaitsForTheRestOfASplitSequence) {
  KeyDecoder d = XtermDecoder();
  std::vector<InputEvent> out;
  DecodeByte(d, 0x1b, out);
  EXPECT_EQ(Waiting(d), DecoderWait::Escape);
  DecodeByte(d, '[', out);
  EXPECT_EQ(Waiting(d), DecoderWait::Sequence);
  DecodeBytes(d, "1;5", out);
  // Nothing may come out before the final byte, or the parameters would arrive as typed keys.
  EXPECT_TRUE(out.empty());
  DecodeByte(d, 'A', out);
  // Parameter 5 is Ctrl and A is cursor up, so the whole is Ctrl+Up, extended code 141.
  EXPECT_EQ(Show(out), "0 141");
  EXPECT_EQ(Waiting(d), DecoderWait::None);

  out.clear();
  // The same decoder goes on with the first two bytes of U+2550, the double line, which is 205 in
  // CP437.
  DecodeBytes(d, "\xe2\x95", out);
  EXPECT_EQ(Waiting(d), DecoderWait::Sequence);
  DecodeByte(d, 0x90, out);
  EXPECT_EQ(Show(out), "205");
}

TEST(KeyDecoder, MouseReportsKeepTheButtonStates) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* events;
  };
  // Reports count cells from 1 and events from 0, so "5;3" becomes m4,2. Positions are held to
  // columns 0 to 80 and rows 0 to 25: column 300 gives 80, row 99 gives 25. A report names one
  // button and the others keep their state, hence RM after right, then middle. X10 adds 32 to each
  // value: 25h is 37, column 5, shown as 4. Its three data bytes may equal ESC and must not start
  // a new sequence.
  const Case cases[] = {
      {"sgr click is press then release", "\x1b[<0;5;3M\x1b[<0;5;3m", "m4,2L m4,2"},
      {"sgr right and middle", "\x1b[<2;1;1M\x1b[<1;2;1M\x1b[<2;2;1m", "m0,0R m1,0RM m1,0M"},
      {"sgr motion without buttons", "\x1b[<35;80;25M", "m79,24"},
      {"sgr drag keeps the button", "\x1b[<0;1;1M\x1b[<32;9;9M", "m0,0L m8,8L"},
      {"sgr beyond the screen", "\x1b[<0;300;0M\x1b[<0;0;99m", "m80,0L m0,25"},
      {"sgr wheel ignored", "\x1b[<64;3;3M\x1b[<65;3;3M", ""},
      {"sgr malformed dropped", "\x1b[<0;3M\x1b[<:;1;1M\x1b[<0;1;1;1M", ""},
      {"x10 press and release", "\x1b[M\x20\x25\x23\x1b[M\x23\x25\x23", "m4,2L m4,2"},
      {"x10 right, far column", "\x1b[M\x22\xff\x21", "m80,0R"},
      {"x10 bytes that look like escape", "\x1b[M\x20\x1b\x1b", "m0,0L"},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    EXPECT_EQ(Decode(d, c.bytes), c.events) << c.name;
  }
}

}  // namespace
}  // namespace katalox::platform::terminal
