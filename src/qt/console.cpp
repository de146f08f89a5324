/*
 * Makes the text that the program writes to a terminal: replies to the information options, the
 * message for a missing display, and notice lines with control characters escaped. The functions
 * print nothing themselves; they return strings, and the two replies return nullopt when there is
 * nothing to say and the start should go on. They share no state and can be called in any order.
 */
#include "qt/console.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/text.h"
#include "state/program_info.h"

namespace bextu {
namespace {

constexpr std::string_view kUsage =
    "usage: bextu [LOG | --follow LOG]\n"
    "Pages the log LOG (a text log in Shift-JIS or UTF-8, or a mailbox) in a window; the whole\n"
    "argument text is the log's path. With --follow (when no file has the whole text as its name)\n"
    "the log is followed as it grows, as the Display menu's entry does.\n"
    "Settings and nets live in bexTU.ini beside the program (or in ~/.config/bexTU/ for an\n"
    "installed copy and when the program's folder cannot be written). While a log is open, its\n"
    "pages are kept in a page file bexTU.$00 (..$99): beside the settings for a copy that keeps\n"
    "them beside it, else in $XDG_CACHE_HOME/bexTU/ (~/.cache/bexTU/), or, when the setting\n"
    "tempEnv is Yes, in bexTU-<uid>/ inside the folder named by temp, TEMP or TMPDIR.\n"
    "  --follow LOG  page LOG and follow it as it grows\n"
    "  --help        show this text\n"
    "  --version     show the program's version\n";

// The format must yield at most 7 characters, as snprintf cuts off anything beyond the buffer. The
// longest used here, a backslash, a u and four digits, takes 6.
std::string Hex(const char* format, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::optional<std::string> CommandLineReply(std::string_view argumentText) {
  if (argumentText != "--help" && argumentText != "--version") return std::nullopt;
  std::error_code ec;
  // A file that bears the option's name wins, and the text is then taken as a log. The error code
  // overload does not throw: if the check fails it returns false, and the option is answered.
  if (std::filesystem::exists(std::filesystem::path(argumentText), ec)) return std::nullopt;
  if (argumentText == "--help") return std::string(kUsage);
  return U16ToUtf8(kVersionLine) + "\n";
}

std::optional<std::string> NoDisplayReply() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset; one with any text is enough, and whether
    // that display can be opened is not tested here.
    if (value != nullptr && *value != '\0') return std::nullopt;
  }
  return std::string(
      "bextu: no display to open the window on (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are "
      "unset); start it from a desktop session\n");
}

std::string ConsoleLine(std::u16string_view line) {
  std::u16string plain;
  std::string out;
  // Ordinary characters gather in plain and are converted as a run. Each escape flushes that run
  // first, so the output keeps the order of the input: for a, tab, b the a is written before the
  // escape, and b by the last flush.
  auto flush = [&] {
    out += U16ToUtf8(plain);
    plain.clear();
  };
  for (char16_t c : line) {
    std::string escaped;
    // Doubled so that a real backslash followed by n in a path cannot be mistaken for an escaped
    // newline.
    if (c == u'\\') {
      escaped = "\\\\";
    } else if (c == u'\n') {
      escaped = "\\n";
    } else if (c == u'\r') {
      escaped = "\\r";
    } else if (c == u'\t') {
      escaped = "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      // The escape character 0x1B, for one, comes out as the four characters \x1B, so a terminal
      // sees no sequence begin.
      escaped = Hex("\\x%02X", c);
    } else if (c >= 0x80 && c <= 0x9F) {
      escaped = Hex("\\u%04X", c);
    } else if (c >= 0xDC00 && c <= 0xDCFF) {
      escaped = Hex("\\x%02X", c - 0xDC00u);  // a byte of a file name that no text holds
    }
    if (escaped.empty()) {
      plain.push_back(c);
    } else {
      flush();
      out += escaped;
    }
  }
  flush();
  return out;
}

}  // namespace bextu
