// A line of megabytes grown from a unit: the input's first two bytes give the line's length, the
// third its line end (CR LF, LF, CR, or none, the line then ending the log), and the rest is the
// unit repeated to that length, between the lines "From a" and "next line". The pages, joined,
// are the log's lines decoded, their stored bytes the log's own, and a save writes the log's
// lines each ended by CR LF.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "files/log_writer.h"
#include "fuzz_support.h"
#include "paging/log_blocks.h"
#include "paging/page_store.h"
#include "platform/text.h"
#include "view/log_paging.h"

namespace {

// From half a long line to several megabytes, in an odd step that meets every remainder of the
// reader's and the decoders' sizes.
constexpr size_t kShortest = bextu::kLongLineBytes / 2;
constexpr size_t kStep = 101;

// Removes the run's files of megabytes, which would otherwise stay in the work folder.
struct RemoveFiles {
  ~RemoveFiles() {
    std::error_code ignored;
    for (const char* name : {"long.log", "saved.log", "saved.BAK"}) {
      std::filesystem::remove(bextu::fuzz::WorkFolder() / name, ignored);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace bextu;
  if (size < 4) return 0;
  const size_t length = kShortest + (static_cast<size_t>(data[0]) << 8 | data[1]) * kStep;
  constexpr std::string_view kEnds[] = {"\r\n", "\n", "\r", ""};
  const std::string_view end = kEnds[data[2] & 3];
  const std::string_view unit(reinterpret_cast<const char*>(data) + 3, size - 3);
  std::string log = "From a";
  log += end.empty() ? "\r\n" : end;
  while (log.size() + unit.size() <= length) log += unit;
  log += unit.substr(0, length - log.size());
  if (!end.empty()) {
    log += end;
    log += "next line";
    log += end;
  }

  const RemoveFiles removeFiles;
  fuzz::FuzzState f;
  const std::u16string path = fuzz::WriteInput("long.log", log);
  int16_t position = 0;
  try {
    if (ReadLogFile(f.s, path, position) != 0) return 0;  // past a limit, reported
  } catch (const ProgramEnd&) {
    return 0;
  }
  const std::string lines = fuzz::ExpectPagesAreTheLog(f.s, log);
  const std::u16string saved = Utf8ToU16((fuzz::WorkFolder() / "saved.log").string());
  try {
    if (SaveLog(f.s, saved) != u"OK") std::abort();
  } catch (const ProgramEnd&) {
    std::abort();
  }
  if (fuzz::FileBytes(saved) != lines) std::abort();
  return 0;
}
