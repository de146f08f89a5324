// The program's end.
#pragma once

namespace bextu {

struct AppState;

// Saves the window geometry if so set, removes the page file, closes help and ends the program.
[[noreturn]] void QuitProgram(AppState& s);

}  // namespace bextu
