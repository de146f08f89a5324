#include "paging/log_blocks.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/byte_runs.h"

namespace bextu {
namespace {

// The pieces read apart to decide the encoding when the first block's reads did not: as long as
// the part that decides.
constexpr size_t kDecidingRead = kDecidingBytes;
constexpr int64_t kRecentNs = 2'000'000'000;  // more than any clock tick of file times

int64_t Nanoseconds(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool IsLineEndByte(char c) {
  return c == '\n' || c == '\r';
}

// The offset of the first CR or LF in `data` from `from` to `size`, or `size`.
size_t FirstLineEnd(const char* data, size_t from, size_t size) {
  const void* lf = std::memchr(data + from, '\n', size - from);
  const size_t limit = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : size;
  const void* cr = std::memchr(data + from, '\r', limit - from);
  return cr ? static_cast<size_t>(static_cast<const char*>(cr) - data) : limit;
}

// Gives back the memory of a buffer that a long line left large.
template <typename Text>
void ReleaseLarge(Text& text) {
  if (text.capacity() > kLargeBuffer) Text().swap(text);
}

// Gives the kernel `advice` on the whole pages from `begin` to `end`; only a hint.
void Advise(const void* begin, const void* end, int advice) {
  static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
  const auto to = reinterpret_cast<uintptr_t>(end) & ~(page - 1);
  if (from < to) madvise(reinterpret_cast<void*>(from), to - from, advice);
}

// Makes `text` at least `size` long, keeping what it holds.
template <typename Text>
void EnsureSize(Text& text, size_t size) {
  if (text.size() < size) text.resize(size);
}

}  // namespace

ErrnoResult LogBlockSource::Open(const std::filesystem::path& path) {
  file_ = OpenRegularFile(path, O_RDONLY);
  if (!file_.IsOpen()) return ErrnoResult(errno != 0 ? errno : EIO);
  struct stat st {};
  if (fstat(file_.Get(), &st) != 0) return ErrnoResult(errno != 0 ? errno : EIO);
  identity_ = IdentityOf(st);
  size_ = st.st_size;
  readChunk_ = kFirstRead;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  recent_ = identity_.changedNs > Nanoseconds(now) - kRecentNs;
  return ErrnoResult();
}

bool LogBlockSource::ReadChunk(std::string& buffer, size_t& size) {
  const auto want =
      static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(readChunk_), size_ - bytesRead_));
  if (want == 0) {
    atEnd_ = true;
    return StillTheSame();
  }
  const size_t needed = size + want + 2;
  if (needed > buffer.capacity()) {
    // A line longer than the room grows it kLongLineGrowth times, and never past the rest of the
    // file: each growth copies the line and touches fresh memory again.
    const size_t rest = size + static_cast<size_t>(size_ - bytesRead_) + 2;
    buffer.reserve(std::min(rest, std::max(needed, kLongLineGrowth * size)));
  }
  if (buffer.capacity() > kBlockRoom) {
    // Room beyond a block's usual (a long line's, or a short file's whole rest) is fresh: what a
    // read fills of it is faulted in at once, not a page after another.
    Advise(buffer.data() + buffer.size(), buffer.data() + needed, MADV_POPULATE_WRITE);
  }
  EnsureSize(buffer, needed);
  const ssize_t n = ReadSome(file_.Get(), buffer.data() + size, want);
  if (n < 0) {
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  if (n == 0) {
    atEnd_ = true;
    error_ = kLogChanged;  // shorter than when it was opened
    return false;
  }
  const std::string_view read(buffer.data() + size, static_cast<size_t>(n));
  digest_.Add(read);
  if (!decided_) {
    // The sniffer's first piece holds the file's first three bytes, or all of it: a first read
    // shorter than that (which a regular file hardly gives) has the decision read apart at once.
    if (bytesRead_ == 0 && n < std::min<int64_t>(size_, kUtf8Bom.size())) {
      DecideRest();
    } else {
      Sniff(read);
    }
  }
  bytesRead_ += n;
  size += static_cast<size_t>(n);
  readChunk_ = std::min(2 * readChunk_, kReadChunk);
  return true;
}

bool LogBlockSource::StillTheSame() {
  struct stat st {};
  if (fstat(file_.Get(), &st) != 0) {
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  if (!recent_ && IdentityOf(st) == identity_) {
    return true;
  }
  // Written to meanwhile, or perhaps within the tick before the opening: read again and compare.
  ByteDigest again;
  std::string block(kReadChunk, '\0');
  for (int64_t offset = 0; offset < size_;) {
    const auto size = static_cast<size_t>(std::min<int64_t>(kReadChunk, size_ - offset));
    const int error = ReadAllAt(file_.Get(), block.data(), size, offset).Code();
    if (error != 0) {
      error_ = error;  // EIO, that is kLogChanged, when it is shorter now
      return false;
    }
    again.Add(std::string_view(block.data(), size));
    offset += static_cast<int64_t>(size);
  }
  if (again.Value() == digest_.Value()) return true;
  error_ = kLogChanged;
  return false;
}

void LogBlockSource::Sniff(std::string_view bytes) {
  const bool first = sniffed_ == 0;
  sniffed_ += static_cast<int64_t>(bytes.size());
  decided_ = !sniffer_.Take(bytes);
  if (first) byteOrderMark_ = skipBom_ = sniffer_.ByteOrderMark();
  if (decided_) encoding_ = sniffer_.Result();
}

void LogBlockSource::DecideRest() {
  std::string piece(static_cast<size_t>(std::min<int64_t>(kDecidingRead, size_ - sniffed_)), '\0');
  while (!decided_ && sniffed_ < size_) {
    const auto size = static_cast<size_t>(std::min<int64_t>(kDecidingRead, size_ - sniffed_));
    // A failed read here is the reading's own failure too, reported by it.
    if (ReadAllAt(file_.Get(), piece.data(), size, sniffed_).Failed()) break;
    Sniff(std::string_view(piece.data(), size));
  }
  decided_ = true;
  encoding_ = sniffer_.Result();
}

namespace {

// A long line: its head decoded as its text, the rest a piece after another into a small
// scratch that is only counted, so that only the line's bytes take its memory. A piece stops
// short of the line's end only while the rest holds more bytes than its units can take: the line
// end, and the last piece before it, are left to the decoding of lines, which finds the end.
void DecodeLongLine(LogBlock& block) {
  std::u16string& text = block.text;
  text.clear();
  std::string_view rest(block.bytes.data(), block.byteCount);
  rest.remove_prefix(DecodeTextPrefix(block.encoding, rest, kLongLineHead, text));
  const size_t head = text.size();
  size_t units = head;  // decoded from the bytes before `rest`
  std::u16string scratch;
  scratch.reserve(kMostBytesPerUnit * kDecodePiece + 2);
  while (rest.size() > kMostBytesPerUnit * kDecodePiece) {
    // A run of ASCII from a character's start is a unit a byte in either encoding: counted
    // without being decoded.
    const size_t ascii =
        AsciiPrefixLength(rest.substr(0, rest.size() - kMostBytesPerUnit * kDecodePiece));
    if (ascii > 0) {
      units += ascii;
      rest.remove_prefix(ascii);
      continue;
    }
    scratch.clear();
    rest.remove_prefix(DecodeTextPrefix(block.encoding, rest, kDecodePiece, scratch));
    units += scratch.size();
  }
  const size_t done = block.byteCount - rest.size();
  scratch.resize(rest.size() + 2);
  std::vector<LineEnd> ends;
  const size_t tail = DecodeTextLines(block.encoding, rest, scratch.data(), ends);
  // The line's own end, if any, is its tail's first; a long block holds nothing after it.
  block.lineUnits = units + (ends.empty() ? tail : ends.front().unit);
  block.unitCount = head;
  if (!ends.empty()) block.ends.push_back({done + ends.front().byte, head});
  if (block.openEnd) block.ends.push_back({block.byteCount, head});
}

}  // namespace

// A piece stops short of the end only while the rest holds more bytes than its units can take,
// as a long line's do.
void DecodeDroppingBytes(TextEncoding encoding, std::string& bytes, size_t units,
                         std::u16string& out) {
  out.reserve(out.size() + units);
  const size_t end = out.size() + units;  // never past the room, which a growth would copy
  std::string_view rest = bytes;
  const char* dropped = bytes.data();  // the bytes before it went back to the kernel
  while (out.size() < end && rest.size() > kMostBytesPerUnit * kDecodePiece) {
    const size_t piece = std::min(kDecodePiece, end - out.size());
    // The piece's fresh room is faulted in at once, not a page after another.
    Advise(out.data() + out.size(), out.data() + out.size() + piece, MADV_POPULATE_WRITE);
    rest.remove_prefix(DecodeTextPrefix(encoding, rest, piece, out));
    if (rest.data() - dropped >= static_cast<std::ptrdiff_t>(kLongLineBytes)) {
      Advise(dropped, rest.data(), MADV_DONTNEED);
      dropped = rest.data();
    }
  }
  DecodeTextPrefix(encoding, rest, end - out.size(), out);
  std::string().swap(bytes);
}

void DecodeLogBlock(LogBlock& block) {
  if (block.longLine) return DecodeLongLine(block);
  std::u16string& text = block.text;
  text.reserve(std::max(block.byteCount + 2, kBlockRoom));
  const std::string_view bytes(block.bytes.data(), block.byteCount);
  EnsureSize(text, bytes.size() + 2);
  block.unitCount = DecodeTextLines(block.encoding, bytes, text.data(), block.ends);
  if (block.openEnd) block.ends.push_back({block.byteCount, block.unitCount});
}

bool LogBlockSource::Cut(LogBlock& block, const std::function<bool()>& mayGrow) {
  ReleaseLarge(block.bytes);
  ReleaseLarge(block.text);
  block.ends.clear();
  block.byteCount = 0;
  block.unitCount = 0;
  block.longLine = false;
  block.openEnd = false;
  block.last = false;
  if (error_ != 0) return false;
  std::string& bytes = block.bytes;
  size_t size = carry_.size();
  const size_t rest = size + static_cast<size_t>(size_ - bytesRead_) + 2;
  bytes.reserve(std::max({size + 2, kBlockRoom, rest <= kWholeRestRoom ? rest : 0}));
  EnsureSize(bytes, size + 2);
  std::memcpy(bytes.data(), carry_.data(), size);
  carry_.clear();
  // Neither CP932 trail bytes nor UTF-8 continuation bytes are ever CR or LF, so every CR or LF
  // byte is a real line end and a block cut after one decodes on its own.
  size_t scanned = 0;  // bytes up to here hold no line end
  size_t end = 0;
  bool openEnd = false;  // the last line of the file, without a line end
  for (;;) {
    if (pendingCr_ && size > 0) {
      if (bytes[0] == '\n') std::memmove(bytes.data(), bytes.data() + 1, --size);
      pendingCr_ = false;
    }
    if (skipBom_ && size >= kUtf8Bom.size()) {
      std::memmove(bytes.data(), bytes.data() + kUtf8Bom.size(), size -= kUtf8Bom.size());
      skipBom_ = false;
    }
    const size_t first = FirstLineEnd(bytes.data(), scanned, size);
    if (first < size) {
      block.longLine = first >= kLongLineBytes;
      if (block.longLine) {
        end = first + 1;
      } else {
        end = size;
        while (!IsLineEndByte(bytes[end - 1])) --end;
      }
      break;
    }
    scanned = size;
    if (atEnd_) {
      end = size;
      openEnd = true;
      block.longLine = end >= kLongLineBytes;
      break;
    }
    if (size >= kLongLineBytes && !mayGrow()) return false;
    if (!ReadChunk(bytes, size)) return false;
  }
  if (!decided_) DecideRest();
  block.encoding = encoding_;
  if (end == 0) return false;
  pendingCr_ = !openEnd && bytes[end - 1] == '\r';
  if (pendingCr_ && end == size && size_ - bytesRead_ == 1) {
    // The file's one byte after the CR is read with this block, which is the last when it is the
    // LF of a CR LF. A failed read is reported by the next Cut, after this block's lines.
    (void)ReadChunk(bytes, size);
  }
  carry_.assign(bytes.data() + end, size - end);
  block.byteCount = end;
  block.openEnd = openEnd;
  block.last =
      error_ == 0 && bytesRead_ == size_ && (carry_.empty() || (pendingCr_ && carry_ == "\n"));
  return true;
}

}  // namespace bextu
