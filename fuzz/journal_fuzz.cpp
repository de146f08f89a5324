// A journal file of any bytes: it is read as far as its records are whole, and the document is
// rebuilt from what was read, with the steps replayed over a log that matches the base and over
// one that does not; neither read nor rebuild may crash, and every page rebuilt can be fetched.
// The input is read twice: as a file, and as payloads (each after a 16-bit length) framed with
// their right checksums, so that the fields behind the checksum are reached too.
#include <cstdlib>
#include <string_view>

#include "files/journal_recovery.h"
#include "fuzz_support.h"
#include "paging/document_journal.h"
#include "paging/journal_format.h"
#include "paging/page_store.h"
#include "platform/byte_digest.h"
#include "platform/text.h"

namespace {

constexpr std::string_view kLog =
    "From a\r\nSubject: one\r\n\r\nbody one\r\nFrom b\r\nbody two\r\nFrom c\r\nbody three\r\n";

void RebuildAndFetch(const bextu::JournalContents& contents) {
  using namespace bextu;
  fuzz::FuzzState f;
  SetJournalFolder(f.s, Utf8ToU16(fuzz::WorkFolder().string()) + kFolderSeparator, false);
  try {
    static_cast<void>(RebuildDocument(f.s, contents));
    for (int16_t p = 0; p <= f.s.lastPage; ++p) {
      int16_t at = p;
      if (FetchPage(f.s, at) != 0) std::abort();
    }
    if (f.s.pageCount != f.s.lastPage + 1 || f.s.pageCount > kMaxPages) std::abort();
  } catch (const ProgramEnd&) {
  }
  RemoveJournal(f.s);
}

// The input cut into payloads, each after its 16-bit little-endian length, framed as records.
std::string Framed(std::string_view bytes) {
  std::string file(bextu::kJournalMagic);
  while (bytes.size() >= 2) {
    const size_t size = static_cast<unsigned char>(bytes[0]) |
                        static_cast<size_t>(static_cast<unsigned char>(bytes[1])) << 8;
    bytes.remove_prefix(2);
    const std::string_view payload = bytes.substr(0, size);
    bytes.remove_prefix(payload.size());
    file += bextu::FrameJournalPayload(payload);
  }
  return file;
}

void ReadAndRebuild(std::string_view bytes) {
  using namespace bextu;
  JournalContents contents = ParseJournal(bytes);
  if (contents.wholeBytes > bytes.size()) std::abort();
  if (!contents.base) return;
  // The base's own log, when the journal names one, is never the input's: a log in the work
  // folder takes its place, once as the base describes it and once as it does not.
  JournalBase& base = *contents.base;
  const bool named = !base.path.empty();
  if (named) base.path = fuzz::WriteInput("journalled.log", kLog);
  RebuildAndFetch(contents);
  if (named && base.pages.empty()) {
    ByteDigest digest;
    digest.Add(kLog);
    base.size = static_cast<int64_t>(kLog.size());
    base.digest = digest.Value();
    base.pageCount = 1;
    RebuildAndFetch(contents);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadAndRebuild(bytes);
  ReadAndRebuild(Framed(bytes));
  return 0;
}
