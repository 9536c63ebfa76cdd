#include "printing/printer_error.h"

#include "platform/text_layer.h"
#include "screen/screen_services.h"
#include "screen/wait_key.h"

namespace katalox {

void ShowPrinterError(ScreenServices& ui) {
  platform::Machine& m = ui.m();
  platform::ClearWindow(m);
  platform::WriteLine(m, "PRINTER ERROR!!! PLEASE CHECK AND TRY AGAIN!!!");
  platform::WriteText(m, "PRESS ANY KEY TO RETURN TO MENU");
  WaitKey(ui);
}

}  // namespace katalox
