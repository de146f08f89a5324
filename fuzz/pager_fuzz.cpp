// The pager on any log: the pages, joined, are the log's lines in its encoding (without a leading
// UTF-8 byte-order mark), each ended by CR LF, where CR LF, a lone CR and a lone LF each end a
// line and a last line without an end is kept; the bytes the page file holds for them are the
// log's own bytes, line by line.
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "paging/page_store.h"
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
  const TextEncoding encoding = DetectEncoding(bytes);
  std::string_view body = bytes;
  if (body.substr(0, kUtf8Bom.size()) == kUtf8Bom) body.remove_prefix(kUtf8Bom.size());
  fuzz::ExpectedLines(encoding, body, lines, text);
  if (joined != text || joinedBytes != lines) std::abort();
  return 0;
}
