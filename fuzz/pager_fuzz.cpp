// The pager on any log: the pages, joined, are the log's lines, each ended by CR LF, where CR LF,
// a lone CR and a lone LF each end a line and a last line without an end is kept; the bytes the
// page file holds for them are the log's own bytes, line by line.
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "paging/page_store.h"
#include "platform/cp932.h"
#include "view/log_paging.h"

namespace {

// The log's lines, each followed by CR LF, as bytes and as text.
void ExpectedLines(std::string_view bytes, std::string& lines, std::u16string& text) {
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    lines += bytes.substr(start, end - start);
    lines += "\r\n";
    bextu::DecodeCp932(bytes.substr(start, end - start), text);
    text += u"\r\n";
    if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

}  // namespace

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
  std::u16string joined;
  std::string joinedBytes;
  for (int16_t p = 0; p <= f.s.lastPage; ++p) {
    int16_t at = p;
    if (FetchPage(f.s, at) != 0) std::abort();
    joined += f.s.articleText;
    joinedBytes += PageStoreOf(f.s).encoder().Bytes();
  }
  std::string lines;
  std::u16string text;
  ExpectedLines(bytes, lines, text);
  if (joined != text || joinedBytes != lines) std::abort();
  return 0;
}
