// A UTF-8 log (any bytes after the byte-order mark) through the pager and a save: the codec gives
// the bytes back, its windows decode as its scalar loop alone (the text, the line ends and the
// prefixes), the pages are the log's lines decoded, the saved file is the mark and the log's
// lines each ended by CR LF, and a line added to the first page keeps every other byte.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "files/log_writer.h"
#include "fuzz_support.h"
#include "paging/page_store.h"
#include "paging/pager.h"
#include "platform/text.h"
#include "platform/text_codec.h"
#include "view/log_paging.h"

namespace {

// Aborts unless the decoder with its windows gives what its scalar loop alone gives for `bytes`:
// by lines the same units, nothing written past them and the same line ends; a prefix of the
// whole, of every window's room and of a few units short of it the same units and bytes taken.
void ExpectSameAsScalar(std::string_view bytes) {
  using namespace bextu;
  std::u16string fast(bytes.size() + 1, u'#');
  std::u16string scalar(bytes.size() + 1, u'#');
  std::vector<LineEnd> fastEnds;
  std::vector<LineEnd> scalarEnds;
  const size_t units = DecodeUtf8Lines(bytes, fast.data(), fastEnds);
  if (DecodeUtf8Lines(bytes, scalar.data(), scalarEnds, Utf8Form::kScalar) != units) std::abort();
  if (fast != scalar || fast[units] != u'#' || fastEnds.size() != scalarEnds.size()) std::abort();
  for (size_t i = 0; i < fastEnds.size(); ++i) {
    if (fastEnds[i].byte != scalarEnds[i].byte || fastEnds[i].unit != scalarEnds[i].unit) {
      std::abort();
    }
  }
  for (size_t cut : {units + 1, units, units - units / 3, size_t{33}, size_t{32}, size_t{31}}) {
    std::u16string fastPrefix;
    std::u16string scalarPrefix;
    if (DecodeUtf8Prefix(bytes, cut, fastPrefix) !=
            DecodeUtf8Prefix(bytes, cut, scalarPrefix, Utf8Form::kScalar) ||
        fastPrefix != scalarPrefix) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace bextu;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string decoded;
  DecodeUtf8(bytes, decoded);
  std::string encoded;
  if (!EncodeUtf8(decoded, encoded) || encoded != bytes) std::abort();
  ExpectSameAsScalar(bytes);

  fuzz::FuzzState f;
  const std::u16string path =
      fuzz::WriteInput("in.log", std::string(kUtf8Bom) + std::string(bytes));
  int16_t position = 0;
  try {
    if (ReadLogFile(f.s, path, position) != 0) return 0;  // past a limit, reported
    if (PageStoreOf(f.s).Encoding() != TextEncoding::Utf8 || !PageStoreOf(f.s).ByteOrderMark())
      std::abort();
    const std::string lines =
        fuzz::ExpectPagesAreTheLog(f.s, std::string(kUtf8Bom) + std::string(bytes));
    int16_t firstPage = 0;
    if (f.s.pageCount > 0 && FetchPage(f.s, firstPage) != 0) std::abort();
    const std::string first =
        f.s.pageCount > 0 ? std::string(PageStoreOf(f.s).encoder().Bytes()) : "";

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
