#pragma once
// The scrolling file list of the scan screen: cursor moves, tagging and the two line forms.
// All act on ScanCursor and the current text window, which is the file list's inside.

#include <string>

#include "scanner/scan_screen.h"

namespace katalox {

// Rows of the file list: 11, plus ListExtraRows in the taller layouts.
int ScanListRows(const ScanScreen& s);
// Line i as shown: its index, two spaces, the first 39 characters of ScanLines[i].
std::string ScanListText(const ScanList& list, int i);

void DrawScanCursorLine(ScanScreen& s, int i);
void DrawScanLine(ScanScreen& s, int i);
// The first page as the list opens, the cursor on line 1.
void DrawOpeningPage(ScanScreen& s);

void ScanLineDown(ScanScreen& s);
void ScanLineUp(ScanScreen& s);
void ScanPageDown(ScanScreen& s);
void ScanPageUp(ScanScreen& s);
void ScanToggleTag(ScanScreen& s);
void ScanTagAll(ScanScreen& s);
void ScanUntagAll(ScanScreen& s);
void ShowListColors(ScanScreen& s);

}  // namespace katalox
