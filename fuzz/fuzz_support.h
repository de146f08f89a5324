// What the fuzz targets share: a state record on a platform that shows nothing, with its page
// file in a private temporary folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "null_platform.h"
#include "platform/text_codec.h"
#include "state/app_state.h"

namespace bextu::fuzz {

// The process's private folder for page files and input files, created once and removed at exit.
const std::filesystem::path& WorkFolder();

// Writes `bytes` to `name` in the work folder and returns its path as the program holds paths.
std::u16string WriteInput(std::string_view name, std::string_view bytes);

// The input as UTF-16 code units, two bytes each (an odd last byte is dropped).
std::u16string Units(const uint8_t* data, size_t size);

// A log's lines, each followed by CR LF (where CR LF, a lone CR and a lone LF each end a line), as
// bytes and as their text in `encoding`, appended to `lines` and `text`.
void ExpectedLines(TextEncoding encoding, std::string_view bytes, std::string& lines,
                   std::u16string& text);

// Aborts unless the document's pages, joined, are the lines of `log` (without a leading UTF-8
// byte-order mark) in its encoding, and the bytes the page file holds for them are the log's own,
// line by line; returns those lines' bytes, each ended by CR LF, as a save writes them.
std::string ExpectPagesAreTheLog(AppState& s, std::string_view log);

// The whole contents of the file at `path`.
std::string FileBytes(const std::u16string& path);

// A state record with the built-in settings, an empty document and the work folder for pages.
struct FuzzState {
  FuzzState();
  NullPlatform platform;
  AppState s{platform};
};

}  // namespace bextu::fuzz
