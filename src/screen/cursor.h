#pragma once
// Showing and hiding the text cursor.

namespace katalox {

struct ScreenServices;

void CursorOn(ScreenServices& ui);
void CursorOff(ScreenServices& ui);

}  // namespace katalox
