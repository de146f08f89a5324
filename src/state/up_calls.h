// The one call that a lower layer makes into a higher one. It is declared here, below its caller,
// and defined in the folder named beside it; docs/architecture.md lists it.
#pragma once

namespace bextu {

struct AppState;

// Removes the page file, saves the window geometry if so set, closes help and ends the program,
// without asking about the document (the user's exit asks first: ExitProgram).
// Defined in files/quit_program.cpp; the page store calls it after a page-file failure.
[[noreturn]] void QuitProgram(AppState& s);

}  // namespace bextu
