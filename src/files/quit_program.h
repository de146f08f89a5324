// The user's way out of the program: the Exit command, the main window's close box and the end
// of the session.
#pragma once

namespace bextu {

struct AppState;

// Asks whether to save a changed document, saves it on Yes and then ends the program (QuitProgram).
// Returns only when that save failed: the window stays open with the document as it was.
void ExitProgram(AppState& s);

}  // namespace bextu
