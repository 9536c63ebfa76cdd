#pragma once
// The scrolling file list of the scan screen: cursor moves, tagging and the two line forms.
// All act on ScanCursor and the current text window, which is the file list's inside.

#include <string>

namespace katalox {

struct Program;

// Rows of the file list: 11, plus ListExtraRows in the taller layouts.
int ScanListRows(const Program& p);
// Line i as shown: its index, two spaces, the first 39 characters of ScanLines[i].
std::string ScanListText(const Program& p, int i);

void DrawScanCursorLine(Program& p, int i);
void DrawScanLine(Program& p, int i);
// Fills rows 1..ScanListRows from line top on in the plain form; rows past ScanCount blank.
void DrawScanPage(Program& p, int top);

void ScanLineDown(Program& p);
void ScanLineUp(Program& p);
void ScanPageDown(Program& p);
void ScanPageUp(Program& p);
void ScanToggleTag(Program& p);
void ScanTagAll(Program& p);
void ScanUntagAll(Program& p);
void ShowListColors(Program& p);

}  // namespace katalox
