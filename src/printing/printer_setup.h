#pragma once
// The printer set-up: the six printer code texts and the label gap, asked one after the
// other; dks.cfg is written once at the end when anything was taken.

namespace katalox {

struct ScreenServices;
struct Settings;

void PrinterSetup(ScreenServices& ui, Settings& settings);

}  // namespace katalox
