#include "screen/cursor.h"

#include "platform/text_layer.h"
#include "screen/program.h"

namespace katalox {

void CursorOn(Program& p) {
  platform::SetCursorShape(p.m(), true);
}
void CursorOff(Program& p) {
  platform::SetCursorShape(p.m(), false);
}

}  // namespace katalox
