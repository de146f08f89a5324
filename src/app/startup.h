// Start-up and the document reset.
#pragma once

#include <string_view>

namespace bextu {

struct AppState;

// Brings the program up: settings, settings file, document reset, command line, page-file folder.
void InitProgram(AppState& s);

// Fills in the built-in settings and the built-in net.
void SetDefaultSettings(AppState& s);

// The one reset of the document: page store, page buffer, view, text boxes and page file.
void CloseDocument(AppState& s);

// Splits a path at its last folder separator into splitDir (with the separator) and splitName.
void SplitPath(AppState& s, std::u16string_view path);

// Sets the main window's caption from the current net and the open log's name.
void UpdateCaption(AppState& s);

}  // namespace bextu
