#pragma once
// The main screen: the menu-bar box, the patterned background, the status line, and the
// loop that reads one command at a time.

namespace katalox {

struct Program;

// Draws the main screen; the inside of the menu-bar box is left as the current window.
void DrawMainScreen(Program& p);
// Reads one command letter, extended key or menu-bar click and runs it to its end.
void MainMenuStep(Program& p);
// Draws the main screen and runs commands until Exit.
void RunMainMenu(Program& p);
// The hidden "M" command: switches the screen layout, refused while changes are unsaved.
void SwitchScreenModeCommand(Program& p);

}  // namespace katalox
