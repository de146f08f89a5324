// The calls that a lower layer makes into a higher one. Each is declared below its callers and
// defined in the folder named beside it; docs/architecture.md lists them, and the layers' link
// check (cmake/layer_libraries.cmake) lets these through and no other.
#pragma once

namespace bextu {

struct AppState;
class FrmArticle;

// Removes the page file, saves the window geometry if so set, closes help and ends the program,
// without asking about the document (the user's exit asks first: ExitProgram).
// Defined in files/quit_program.cpp; the page store calls it after a page-file failure.
[[noreturn]] void QuitProgram(AppState& s);

// Gives every menu and menu entry of the main window its design caption and shortcut.
// Defined in app/menu_bar.cpp; the main window's constructor calls it.
void BuildMenuTree(FrmArticle& w);

}  // namespace bextu
