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

// A program path (UTF-16) as a file-system path.
std::filesystem::path ToFsPath(std::u16string_view path);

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
