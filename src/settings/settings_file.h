// The settings file bexTU.ini: the environment settings and the net table, CP932 with CR LF.
#pragma once

#include <string_view>

namespace bextu {

struct AppState;

// Writes every current setting to `path`, replacing the file; a failure ends the program.
void WriteSettingsFile(AppState& s, std::u16string_view path);

// Reads `path` into the settings; a bad line or an unreadable file ends the program.
void ReadSettingsFile(AppState& s, std::u16string_view path);

// Writes `path` at exit: this run's window size and place and the values it changed since it last
// read or wrote the file, everything else as the file now holds it (a missing file gets every
// current value). A bad line or an unreadable file ends the program as ReadSettingsFile does,
// leaving the file as it is; a failed write ends it as WriteSettingsFile does.
void WriteSettingsAtExit(AppState& s, std::u16string_view path);

}  // namespace bextu
