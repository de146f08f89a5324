// The settings reader on any file: it reads it or reports a bad line and ends, never crashes;
// what it read survives a write, a read and a second write unchanged.
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "settings/settings_file.h"

namespace {

std::string Bytes(const std::u16string& path) {
  std::string bytes;
  bextu::ReadWholeFile(bextu::ToFsPath(path), bytes);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace bextu;
  fuzz::FuzzState f;
  const std::u16string in =
      fuzz::WriteInput("in.ini", std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    ReadSettingsFile(f.s, in);
  } catch (const ProgramEnd&) {
    return 0;  // a bad line, reported
  }
  const std::u16string first = in + u".1";
  const std::u16string second = in + u".2";
  WriteSettingsFile(f.s, first);
  fuzz::FuzzState g;
  ReadSettingsFile(g.s, first);
  WriteSettingsFile(g.s, second);
  if (Bytes(first) != Bytes(second)) std::abort();
  return 0;
}
