// Start-up: the built-in settings and bringing the program up.
#pragma once

namespace bextu {

struct AppState;

// Brings the program up: settings, settings file, document reset, command line, page-file folder.
void InitProgram(AppState& s);

// Fills in the built-in settings and the built-in net.
void SetDefaultSettings(AppState& s);

}  // namespace bextu
