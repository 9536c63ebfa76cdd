#include "printing/printer_error.h"

#include "platform/text_layer.h"
#include "screen/program.h"
#include "screen/wait_key.h"

namespace katalox {

void ShowPrinterError(Program& p) {
  platform::Machine& m = p.m();
  platform::ClearWindow(m);
  platform::WriteLine(m, "PRINTER ERROR!!! PLEASE CHECK AND TRY AGAIN!!!");
  platform::WriteText(m, "PRESS ANY KEY TO RETURN TO MENU");
  WaitKey(p);
}

}  // namespace katalox
