// Cuts a log file into blocks of whole lines, which are then decoded to UTF-16 from the file's
// encoding (decided from its first bytes as the first block is cut, see platform/text_codec.h) and
// split into lines, on the thread that cut them or on another. Only a regular file is read, as far
// as it reached when it was opened: a log that grows meanwhile (a capture still running) gives what
// it held then, and one that is cut short or rewritten while it is read fails with kLogChanged
// rather than give part of it or a splice of two versions. Anything else (a pipe, a device, a
// folder) is refused at the opening, which never waits for a writer.
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "paging/log_read.h"
#include "platform/byte_digest.h"
#include "platform/errno_result.h"
#include "platform/file_identity.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace bextu {

// The error of a read whose file was cut short or changed while it was read.
constexpr int kLogChanged = EIO;

// The lines read longer than this are blocks of their own, which a reader can hand over whole.
constexpr size_t kLongLineBytes = 1 << 20;

// The sizes the reading and the decoding of blocks turn on; tests page lines across each of them.
//
// Small enough that a block's bytes and text stay in the caches between the reading thread and
// the one splitting it, large enough that a read costs little per byte.
constexpr size_t kReadChunk = 1 << 18;
// The file's first read, doubled for each read after it up to kReadChunk: a small log touches
// (and has the kernel zero) little more memory than it fills.
constexpr size_t kFirstRead = 1 << 15;
// How many times a long line's room grows when the line outgrows it. Room that is not filled is
// never touched: a large step spares the copies of the line and the fresh memory that each
// growth touches (four times at each step took a third of a 40 MiB line's paging).
constexpr size_t kLongLineGrowth = 16;
// A block buffer above this had a long line, and its memory is given back.
constexpr size_t kLargeBuffer = 4 * kLongLineBytes;
// A block's room from its first use: a read chunk and the start of a line carried over from the
// block before, so that an ordinary block never grows its buffers, copying them, again.
constexpr size_t kBlockRoom = 2 * kReadChunk;
// A rest of the file up to this long is given room for all of it at once: should one line fill
// it, its room never grows, which would copy the line and touch fresh memory again. Room that is
// not filled is never touched and costs no memory.
constexpr size_t kWholeRestRoom = 2 * kLongLineBytes;
// The UTF-16 units of a long line decoded at a time.
constexpr size_t kDecodePiece = 1 << 15;
// The first units of a long line that its block holds as text, for the separators' test: the
// rest is only counted, as its bytes stand for it. More than a page's limit, so that such a
// line is always a page of its own.
constexpr size_t kLongLineHead = kDecodePiece;
// The most bytes that one UTF-16 unit is decoded from, in either encoding (a three-byte UTF-8
// character; a four-byte one gives two units).
constexpr size_t kMostBytesPerUnit = 3;

// Lines of a log, as its bytes and as their text. The bytes' buffer is larger than its contents,
// by two at least, so that a long line handed over takes a line end without a copy. A long
// line's text is only its first kLongLineHead units (its line end at them), and lineUnits is
// its length: holding its whole text beside its bytes would take twice the line's memory or more.
struct LogBlock {
  std::string bytes;          // the lines' bytes, byteCount of them
  std::u16string text;        // their text, unitCount units
  std::vector<LineEnd> ends;  // where each line ends; a last line without end at byteCount
  size_t byteCount = 0;
  size_t unitCount = 0;
  size_t lineUnits = 0;   // a long line's length in UTF-16 units
  bool longLine = false;  // one line of at least kLongLineBytes
  bool openEnd = false;   // its last line is the file's last, without a line end
  TextEncoding encoding = TextEncoding::Cp932;  // the file's
  bool last = false;                            // nothing of the file follows its last line
};

// Decodes the bytes of a block that Cut filled into its text and its line ends; of a long line
// only the head, counting the units of the rest.
void DecodeLogBlock(LogBlock& block);

// Decodes `bytes`, a long page's that are needed no more, in `encoding` into `out`, which they
// give `units` units, and empties `bytes`: the memory of the bytes decoded goes back to the kernel
// a piece after another, so that the page's text and its bytes are never held whole at once.
void DecodeDroppingBytes(TextEncoding encoding, std::string& bytes, size_t units,
                         std::u16string& out);

class LogBlockSource {
 public:
  LogBlockSource() = default;
  LogBlockSource(const LogBlockSource&) = delete;
  LogBlockSource& operator=(const LogBlockSource&) = delete;

  // Opens the regular file at `path` for reading, without waiting; success or the error code
  // (kNotARegularFile or EISDIR for what is not a regular file).
  ErrnoResult Open(const std::filesystem::path& path);

  // Fills the bytes of `block` with the next lines, from a line start up to a line end, without
  // decoding them. `mayGrow` is asked before each read that makes a line longer than
  // kLongLineBytes; its false stops the filling. False when nothing is left, on a read error
  // (then Error() is not 0) or when stopped.
  [[nodiscard]] bool Cut(LogBlock& block, const std::function<bool()>& mayGrow);

  // The code of the failed read, 0 when none failed.
  int Error() const { return error_; }

  // The file's encoding, and whether it begins with the UTF-8 byte-order mark (which no block
  // holds); decided by the first Cut.
  TextEncoding Encoding() const { return encoding_; }
  bool ByteOrderMark() const { return byteOrderMark_; }
  // The file's size when it was opened: the bytes that Cut gives in all.
  int64_t Size() const { return size_; }
  // The file and its state when it was opened: what a read that ends without an error has read.
  const FileIdentity& Identity() const { return identity_; }
  // What a read that ended without an error has read: the file as it was opened, the digest of
  // its bytes, taken as they were read, and whether the sniffer, which took all of them unless
  // one that is not ASCII decided, found only ASCII.
  LogRead Read() const {
    return {identity_, digest_.Value(), sniffed_ == size_ && sniffer_.AsciiSoFar()};
  }

 private:
  // Gives the sniffer of the encoding the file's next `bytes`.
  void Sniff(std::string_view bytes);
  // Decides the encoding from the bytes after those sniffed, read apart from the blocks: at the
  // end of the first block, when the bytes it was cut from did not decide.
  void DecideRest();
  // Appends up to readChunk_ bytes of the file to `buffer` after its first `size` bytes, moving
  // `size`; false on a read error or a change found at the end.
  [[nodiscard]] bool ReadChunk(std::string& buffer, size_t& size);
  // At the end of a regular file: true when it still begins with the bytes read; else false with
  // the error set.
  [[nodiscard]] bool StillTheSame();

  FileHandle file_;
  FileIdentity identity_;
  int error_ = 0;
  // The file's size, and whether it changed shortly before it was opened (a change within a clock
  // tick may leave identity_'s times as they were).
  int64_t size_ = 0;
  bool recent_ = false;
  ByteDigest digest_;  // of the bytes read
  int64_t bytesRead_ = 0;
  bool atEnd_ = false;
  size_t readChunk_ = 0;  // what the next read asks for: small at first, doubled after each read
  // The encoding's decision, from the first block's reads and, if need be, the bytes after them.
  EncodingSniffer sniffer_;
  int64_t sniffed_ = 0;   // the file's first bytes that the sniffer took
  bool decided_ = false;  // the encoding is decided
  TextEncoding encoding_ = TextEncoding::Cp932;
  bool byteOrderMark_ = false;
  bool skipBom_ = false;    // the first block is still to lose the byte-order mark
  bool pendingCr_ = false;  // the last block ended in CR: a leading LF of the next is its pair
  std::string carry_;       // read after the last block: the start of the next
};

}  // namespace bextu
