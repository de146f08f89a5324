// What the program writes on the console, outside its windows: the reply to --help and
// --version, the line of a start without a display, and notices with their control characters
// made visible.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bextu {

// The text that `bextu --help` or `bextu --version` prints, when the whole argument text is one
// of them and no file of that name exists; nullopt otherwise (the text names a log).
std::optional<std::string> CommandLineReply(std::string_view argumentText);

// The line that a start without a display prints before it fails, when none of DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM is set; nullopt when one names a display to open.
std::optional<std::string> NoDisplayReply();

// A notice line as UTF-8 for a terminal: control characters (escape sequences among them) are
// written as "\n", "\t", "\r" or "\xNN"/"\uNNNN", and a backslash as "\\", so nothing in a path
// can move the cursor or change the terminal; a file name's byte that no text holds (see
// ToFsPath) is written as "\xNN".
std::string ConsoleLine(std::u16string_view line);

}  // namespace bextu
