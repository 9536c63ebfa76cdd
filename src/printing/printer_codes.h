#pragma once
// The bytes of the settings' six printer code texts, as each print job hands them to the
// printer, so that a printer face that draws the page knows the user's printer by them.

#include "config/settings.h"
#include "platform/printer_face.h"

namespace katalox {

platform::PrinterCodes PrinterCodesOf(const Settings& s);

}  // namespace katalox
