// A UTF-8 log (any bytes after the byte-order mark) through the pager and a save: the codec gives
// the bytes back, the pages are the log's lines decoded, the saved file is the mark and the log's
// lines each ended by CR LF, and a line added to the first page keeps every other byte.
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/log_writer.h"
#include "fuzz_support.h"
#include "paging/page_store.h"
#include "paging/pager.h"
#include "platform/text.h"
#include "platform/text_codec.h"
#include "view/log_paging.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace bextu;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string decoded;
  DecodeUtf8(bytes, decoded);
  std::string encoded;
  if (!EncodeUtf8(decoded, encoded) || encoded != bytes) std::abort();

  fuzz::FuzzState f;
  const std::u16string path =
      fuzz::WriteInput("in.log", std::string(kUtf8Bom) + std::string(bytes));
  int16_t position = 0;
  try {
    if (ReadLogFile(f.s, path, position) != 0) return 0;  // past a limit, reported
    if (PageStoreOf(f.s).Encoding() != TextEncoding::Utf8 || !PageStoreOf(f.s).ByteOrderMark())
      std::abort();
    std::u16string joined;
    std::string joinedBytes;
    std::string first;
    for (int16_t p = 0; p <= f.s.lastPage; ++p) {
      int16_t at = p;
      if (FetchPage(f.s, at) != 0) std::abort();
      joined += f.s.articleText;
      joinedBytes += PageStoreOf(f.s).encoder().Bytes();
      if (p == 0) first = PageStoreOf(f.s).encoder().Bytes();
    }
    std::string lines;
    std::u16string text;
    fuzz::ExpectedLines(TextEncoding::Utf8, bytes, lines, text);
    if (joined != text || joinedBytes != lines) std::abort();

    const std::u16string saved = fuzz::WriteInput("saved.log", "");
    if (SaveLog(f.s, saved) != u"OK") return 0;
    if (fuzz::FileBytes(saved) != std::string(kUtf8Bom) + lines) std::abort();
    if (f.s.pageCount == 0) return 0;

    int16_t at = 0;
    if (FetchPage(f.s, at) != 0) std::abort();
    f.s.articleText += u"\U0001F600\r\n";
    if (StorePage(f.s, at) != 0) std::abort();
    if (SaveLog(f.s, saved) != u"OK") return 0;
    const std::string expected =
        std::string(kUtf8Bom) + first + "\xF0\x9F\x98\x80\r\n" + lines.substr(first.size());
    if (fuzz::FileBytes(saved) != expected) std::abort();
  } catch (const ProgramEnd&) {
    return 0;
  }
  return 0;
}
