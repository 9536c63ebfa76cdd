#pragma once
// Showing and hiding the text cursor.

namespace katalox {

struct Program;

void CursorOn(Program& p);
void CursorOff(Program& p);

}  // namespace katalox
