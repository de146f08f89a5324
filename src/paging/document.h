// The open document as a whole: its one reset and the window caption that names it.
#pragma once

namespace bextu {

struct AppState;

// The one reset of the document: page store, page buffer, view, text boxes and page file.
void CloseDocument(AppState& s);

// Sets the main window's caption from the current net and the open log's name.
void UpdateCaption(AppState& s);

}  // namespace bextu
