#pragma once
// The run time's text screen layer and keyboard, and the video BIOS services, over a Machine.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace katalox::platform {

// Text modes.
inline constexpr int kMode80x25 = 3;    // 80x25 colour text
inline constexpr int kModeTall = 259;   // 80 columns, 8x8 font: 43 rows on EGA, 50 on VGA
int CurrentTextMode(const Machine& m);  // 3, 7 or kModeTall
// Window = whole screen, cursor home, screen cleared.  least_rows: rows that a forced tall
// layout needs; the screen has them even where the terminal had fewer at the start, and
// the terminal shows a notice of the size it needs until it is large enough.
void SetTextMode(Machine& m, int mode, int least_rows = 0);

// Window, cursor, attribute.  Columns and rows from 1, as the run time takes them.
void SetWindow(Machine& m, int x1, int y1, int x2, int y2);  // ignored when invalid
void GoToXY(Machine& m, int x, int y);                       // ignored outside the window
int WhereX(const Machine& m);
int WhereY(const Machine& m);
void SetTextColor(Machine& m, int color);       // 16 or more sets bit 7
void SetTextBackground(Machine& m, int color);  // bits 4-6
void SetTextAttr(Machine& m, std::uint8_t attr);
std::uint8_t TextAttr(const Machine& m);

// Output: wraps at the window's right edge, scrolls the window at its bottom.
void WriteText(Machine& m, std::string_view text);  // CP437 bytes; 13/10/7/8 act as controls
void WriteLine(Machine& m, std::string_view text = {});
// Text that comes from a medium or the catalogue (file names, labels, comments): every byte
// is a cell showing its CP437 glyph, so a line feed, carriage return, backspace or bell in a
// name cannot move the cursor or ring.  The text stays on the cursor's row: what passes the
// window's right edge is cut, and the cursor stops on the last cell of the row.
void WriteGlyphs(Machine& m, std::string_view text);
void ClearWindow(Machine& m);       // in the current attribute, cursor home
void ClearToEndOfLine(Machine& m);  // in the current attribute, cursor stays

// Keyboard.
// Whether a key is waiting; takes in what has come, but never waits, as on the PC.  A loop
// that waits for input waits in WaitForInput.
bool KeyPressed(Machine& m);
// As KeyPressed, but never waits: long work (a report going to the printer) asks after
// every line, so the device itself is looked at only about every 10 ms.
bool KeyWaitingNow(Machine& m);
std::uint8_t ReadKey(Machine& m);  // an extended key gives 0, then its scan code
std::string ReadLine(Machine& m, int max_length = 255);  // echo, Backspace, Escape, Enter
// Waits up to timeout_ms (negative: until input) and files what came: keys into the keyboard
// buffer, mouse reports into the driver's pending list.  KeyPressed and ReadMouse use it.
// also ends the wait as well once it is ready (a printer waiting to take bytes).
void PollInput(Machine& m, int timeout_ms, WakeFd also = {});
// Draws the screen and waits, for as long as it takes, until there is something to read: a
// mouse report not yet read or, unless only the mouse counts, a key.  At once when there is;
// while nothing comes, the program sleeps in the kernel.
enum class InputWait { KeyOrMouse, MouseOnly };
void WaitForInput(Machine& m, InputWait what = InputWait::KeyOrMouse);

// Sound and time.
void Delay(Machine& m, int ms);
void Bell(Machine& m);
std::int64_t NowMs(Machine& m);

// Video BIOS.
void SetCursorShape(Machine& m, bool on);  // INT 10h AH=01h
void BiosScrollUp(Machine& m, int lines, int top, int left, int bottom, int right,
                  std::uint8_t attr);  // INT 10h AH=06h, 0-based cells
void BiosScrollDown(Machine& m, int lines, int top, int left, int bottom, int right,
                    std::uint8_t attr);          // INT 10h AH=07h
void SetBlinkOrBright(Machine& m, bool bright);  // INT 10h AX=1003h
std::uint8_t BiosVideoMode(const Machine& m);    // INT 10h AH=0Fh
// Adapter identification by the terminal's rows: 50+ VGA colour, 43+ EGA colour, else CGA.
std::uint8_t IdentifyAdapter(const Machine& m);

// Cell access for the direct writers and the tests.
std::uint8_t CellChar(const Machine& m, int col, int row);  // 0-based; 0 outside
std::uint8_t CellAttr(const Machine& m, int col, int row);
void PutCell(Machine& m, int col, int row, std::uint8_t ch, std::uint8_t attr);  // dropped outside

}  // namespace katalox::platform
