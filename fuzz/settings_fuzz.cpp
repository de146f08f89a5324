// The settings reader on any file: it reads it or reports a bad line and ends, never crashes;
// what it wrote reads back at the next start and is written again unchanged from then on. (One
// start may differ: a net 0 written without separators gets the built-in "From " back.)
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "settings/settings_file.h"

namespace {

std::string Bytes(const std::u16string& path) {
  std::string bytes;
  // The file was just written: an unreadable one would pass the comparison below unseen.
  if (bextu::ReadWholeFile(bextu::ToFsPath(path), bytes).Failed()) std::abort();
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
  // Each start reads the file the run before wrote into the built-in settings.
  std::u16string written = in + u".0";
  WriteSettingsFile(f.s, written);
  std::string before;
  for (int start = 1; start <= 2; ++start) {
    fuzz::FuzzState next;
    ReadSettingsFile(next.s, written);
    before = Bytes(written);
    written = in + u"." + static_cast<char16_t>(u'0' + start);
    WriteSettingsFile(next.s, written);
  }
  if (Bytes(written) != before) std::abort();
  return 0;
}
