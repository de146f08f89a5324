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

// Units split in two at the place their first unit names (its value modulo their count): the
// units after the first up to that place, and those after it. Views into `units`.
struct SplitUnits {
  std::u16string_view pattern;
  std::u16string_view rest;
};
SplitUnits SplitAtFirstUnit(std::u16string_view units);

// Aborts unless the document's pages are the lines of `log` as PagesHoldLog checks them (text and
// stored bytes, line by line, without a leading UTF-8 byte-order mark); returns those lines'
// bytes, each ended by CR LF, as a save writes them.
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
