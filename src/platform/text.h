// Small conversions between the program's UTF-16 text and the narrow strings of the system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace bextu {

// UTF-8 (file names, environment, command line) to UTF-16; invalid bytes become U+FFFD.
std::u16string Utf8ToU16(std::string_view utf8);

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string U16ToUtf8(std::u16string_view text);

// ASCII-only text to UTF-16 (numbers and fixed words).
std::u16string AsciiToU16(std::string_view ascii);

// File names are bytes. A name (one folder or file name of a path) that is valid UTF-8 is held
// as its UTF-16 text; one that is not (a Shift-JIS name from an old archive) is held byte for
// byte: ASCII as itself, the bytes of every other character as the code points U+DC00 + byte
// (the CP932 codec holds an undecodable byte so too). UTF-8 decodes to no such code point, so
// converting a path there and back keeps its bytes, and names made from it (a backup name, a
// PDF beside it) keep them too; DisplayText shows them.

// A program path (UTF-16) as a file-system path: U+DC00..U+DCFF as their bytes, the rest as
// UTF-8.
std::filesystem::path ToFsPath(std::u16string_view path);

// A file-system path's bytes as a program path; see above.
std::u16string FromFsBytes(std::string_view bytes);

// A file-system path as a program path.
std::u16string FromFsPath(const std::filesystem::path& path);

// A text that may hold paths, as the user reads it: each run of U+DC00..U+DCFF (the bytes of a
// name that is not UTF-8) decoded as CP932.
std::u16string DisplayText(std::u16string_view text);

// Decimal digits of a number, "-" in front when negative.
std::u16string DecimalText(int64_t value);

// The lower-case form of an upper-case letter of ASCII or of CP932's full-width Latin, Greek and
// Cyrillic letters; every other unit unchanged. Compares names without regard to case.
char16_t FoldCase(char16_t c);

// Byte length of a text as the program counts it: 2 bytes per UTF-16 unit.
inline int64_t ByteLength(std::u16string_view text) {
  return 2 * static_cast<int64_t>(text.size());
}

}  // namespace bextu
