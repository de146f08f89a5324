// The pager on any log: the pages, joined, are the log's lines in its encoding (without a leading
// UTF-8 byte-order mark), each ended by CR LF, where CR LF, a lone CR and a lone LF each end a
// line and a last line without an end is kept; the bytes the page file holds for them are the
// log's own bytes, line by line.
#include <string_view>

#include "fuzz_support.h"
#include "view/log_paging.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace bextu;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::FuzzState f;
  const std::u16string path = fuzz::WriteInput("in.log", bytes);
  int16_t position = 0;
  try {
    if (ReadLogFile(f.s, path, position) != 0) return 0;  // past a limit, reported
  } catch (const ProgramEnd&) {
    return 0;
  }
  static_cast<void>(fuzz::ExpectPagesAreTheLog(f.s, bytes));
  return 0;
}
