/*
 * Checks pages in memory and files on disk against a log, line by line, and stops at the first
 * difference. LogLines cuts the log into lines without their ends, so the expected output is each
 * line plus CR LF, however the log ended it. PagesHoldLog runs one LogLines across all the pages,
 * so the check does not depend on which line a page starts with. FileHoldsLog expects the size and
 * digest that DigestOfStart took before the file was written to.
 */
#include "result_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "paging/page_store.h"
#include "platform/byte_digest.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace bextu::bench {
namespace {

// The log's bytes, and whether they begin with the byte-order mark; false (and said why) when
// unreadable.
bool ReadLog(const char* logPath, std::string& bytes, bool& mark) {
  if (const int error = ReadWholeFile(logPath, bytes).Code(); error != 0) {
    std::fprintf(stderr, "bextu_bench: cannot read %s to check the result: %s\n", logPath,
                 std::strerror(error));
    return false;
  }
  mark = std::string_view(bytes).substr(0, kUtf8Bom.size()) == kUtf8Bom;
  return true;
}

// The log's lines one after another: CR LF, a lone CR and a lone LF each end one, and a last line
// without an end is one.
class LogLines {
 public:
  // Keeps only a view, as do the lines returned, so the log's bytes must outlive both.
  explicit LogLines(std::string_view log) : log_(log) {}
  bool Done() const { return at_ >= log_.size(); }
  size_t Offset() const { return at_; }
  // Call only while Done() is false: at the end it returns an empty line, which looks like a blank
  // one. "a\r\n\nb" gives "a", "" and "b"; "a\r\n" gives just "a".
  std::string_view Next() {
    size_t end = log_.find_first_of("\r\n", at_);
    if (end == std::string_view::npos) end = log_.size();
    const std::string_view line = log_.substr(at_, end - at_);
    at_ = end;
    if (at_ < log_.size()) at_ += log_.substr(at_, 2) == "\r\n" ? 2 : 1;
    return line;
  }

 private:
  std::string_view log_;
  size_t at_ = 0;
};

// Says where the pages differ from the log: the page (1-based) and the offset of the log's line.
bool Wrong(const char* what, int page, size_t offset, const char* name) {
  std::fprintf(stderr,
               "bextu_bench: wrong result: %s of page %d differs from the line at byte %zu of %s\n",
               what, page, offset, name);
  // Always false, so that a caller can report and fail in one return.
  return false;
}

}  // namespace

bool PagesHoldLog(AppState& s, const char* logPath, bool pasted) {
  std::string log;
  bool mark = false;
  return ReadLog(logPath, log, mark) && PagesHoldLog(s, log, logPath, pasted);
}

bool PagesHoldLog(AppState& s, std::string_view log, const char* name, bool pasted) {
  const bool mark = log.substr(0, kUtf8Bom.size()) == kUtf8Bom;
  // The encoding is decided from the whole log, before a leading mark is cut off below.
  const TextEncoding encoding = pasted ? TextEncoding::Cp932 : DetectEncoding(log);
  const bool textOnly = pasted;
  std::string_view body(log);
  if (mark && !pasted) body.remove_prefix(kUtf8Bom.size());
  LogLines lines(body);
  std::u16string decoded;
  for (int16_t p = 0; p <= s.lastPage; ++p) {
    int16_t at = p;
    if (FetchPage(s, at) != 0) return Wrong("the fetch", p + 1, lines.Offset(), name);
    const std::u16string_view text = s.articleText;
    const std::string_view bytes = PageStoreOf(s).encoder().Bytes();
    size_t t = 0;
    size_t b = 0;
    while (t < text.size()) {
      if (lines.Done()) return Wrong("the text", p + 1, lines.Offset(), name);
      // Taken before Next() moves on, so that a message names the start of the line that differs.
      const size_t offset = lines.Offset();
      const std::string_view line = lines.Next();
      decoded.clear();
      DecodeText(encoding, line, decoded);
      // The order of the two tests matters: substr throws when its start lies past the end, and
      // the first test has by then shown that the text reaches that far. Once both pass, t is at
      // most text.size(). For the line "ab" at t = 0 the page must hold "ab\r\n", and t becomes 4.
      if (text.substr(t, decoded.size()) != decoded ||
          text.substr(t + decoded.size(), 2) != u"\r\n") {
        return Wrong("the text", p + 1, offset, name);
      }
      t += decoded.size() + 2;
      if (textOnly) continue;
      if (bytes.substr(b, line.size()) != line || bytes.substr(b + line.size(), 2) != "\r\n") {
        return Wrong("the bytes", p + 1, offset, name);
      }
      b += line.size() + 2;
    }
    // The loop ends with the page's text, so stored bytes beyond the last line would otherwise go
    // unnoticed.
    if (!textOnly && b != bytes.size()) return Wrong("the bytes", p + 1, lines.Offset(), name);
  }
  // Every page matched, but lines of the log are left over: the pages hold only its beginning.
  if (!lines.Done()) {
    std::fprintf(stderr,
                 "bextu_bench: wrong result: the pages end before the line at byte %zu of %s\n",
                 lines.Offset(), name);
    return false;
  }
  return true;
}

// An empty body gives an empty string; "a\nb" gives "a\r\nb\r\n".
std::string LinesEndedByCrLf(std::string_view body) {
  std::string lines;
  LogLines split(body);
  while (!split.Done()) {
    lines += split.Next();
    lines += "\r\n";
  }
  return lines;
}

void DigestOfStart(const char* path, uint64_t& size, uint64_t& digest) {
  ByteDigest sum;
  size = 0;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> piece(size_t{1} << 20);
  // The last, short read fails but still leaves its bytes counted in gcount(), so the second test
  // keeps them. A file that cannot be opened gives no bytes, leaving size 0 and the digest of
  // nothing.
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
    const auto n = static_cast<size_t>(in.gcount());
    sum.Add(std::string_view(piece.data(), n));
    size += n;
  }
  digest = sum.Value();
}

bool FileHoldsLog(const char* outPath, uint64_t keptBytes, uint64_t keptDigest, const char* logPath,
                  bool withMark) {
  std::string log;
  bool mark = false;
  if (!ReadLog(logPath, log, mark)) return false;
  std::string out;
  if (const int error = ReadWholeFile(outPath, out).Code(); error != 0) {
    std::fprintf(stderr, "bextu_bench: cannot read %s to check the result: %s\n", outPath,
                 std::strerror(error));
    return false;
  }
  std::string_view rest(out);
  ByteDigest kept;
  kept.Add(rest.substr(0, keptBytes));
  // The size test also guards the remove_prefix below, which must not cut more than there is. With
  // keptBytes 0 the digest is not compared.
  if (rest.size() < keptBytes || (keptBytes > 0 && kept.Value() != keptDigest)) {
    std::fprintf(stderr, "bextu_bench: wrong result: %s does not begin with what it held\n",
                 outPath);
    return false;
  }
  rest.remove_prefix(keptBytes);
  std::string_view body(log);
  if (mark) body.remove_prefix(kUtf8Bom.size());
  // A log without a mark asks for none, even when withMark is set.
  if (withMark && mark) {
    if (rest.substr(0, kUtf8Bom.size()) != kUtf8Bom) {
      std::fprintf(stderr, "bextu_bench: wrong result: %s lacks the byte-order mark of %s\n",
                   outPath, logPath);
      return false;
    }
    rest.remove_prefix(kUtf8Bom.size());
  }
  // rest is always the tail of out, so the difference of their sizes is the position reached: 10
  // kept bytes and a 3-byte mark give 13.
  const size_t start = out.size() - rest.size();
  LogLines lines(body);
  while (!lines.Done()) {
    const size_t offset = lines.Offset();
    const std::string_view line = lines.Next();
    if (rest.substr(0, line.size()) != line || rest.substr(line.size(), 2) != "\r\n") {
      std::fprintf(stderr,
                   "bextu_bench: wrong result: %s differs at byte %zu from the line at byte %zu "
                   "of %s\n",
                   outPath, out.size() - rest.size(), offset, logPath);
      return false;
    }
    rest.remove_prefix(line.size() + 2);
  }
  if (!rest.empty()) {
    std::fprintf(stderr, "bextu_bench: wrong result: %s holds %zu bytes after the log's %zu\n",
                 outPath, rest.size(), out.size() - rest.size() - start);
    return false;
  }
  return true;
}

}  // namespace bextu::bench
