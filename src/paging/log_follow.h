// Following a log that is still being written: the pager continues where the document's read of
// the log stopped. Each check takes the whole lines written since into the document, as if the
// whole log had been paged at once: the last page stays open and grows, and a separator or the
// page limits begin new pages. A line without its end yet (a CR at the very end included, which
// may be the first half of a CR LF) waits for it, so a character that a write cuts in two shows
// once, whole. The file stays open while it is followed, so that its inode cannot be taken by
// another file and a deletion, a rotation or a truncation is told from growth.
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "platform/file_handle.h"
#include "platform/file_identity.h"
#include "platform/text_codec.h"
#include "state/app_state.h"

namespace bextu {

// Why following ended, or None while it goes on.
enum class FollowStop : int16_t {
  None,
  Truncated,  // shorter than what was read, or no longer ending in the bytes read last
  Replaced,   // another file is under the name (a rotation)
  Deleted,    // the file has no name any more
  PageLimit,  // a page beyond the document's limit would begin; the lines from it on wait
  Failed,     // a read or the pager failed: Error()
};

// The error of Open when the name no longer leads to the file the document read, or that file
// is shorter now than what was read.
constexpr int kNotAsRead = ESTALE;

class LogFollower {
 public:
  LogFollower() = default;
  LogFollower(const LogFollower&) = delete;
  LogFollower& operator=(const LogFollower&) = delete;

  // Follows the file at `path` from the end of what the document read of it, `read`, in the
  // document's `encoding`; `bom`: the file begins with the UTF-8 byte-order mark, which no page
  // holds. `ascii`, when known: whether the bytes read are all ASCII, else they are looked at.
  // The line the read ended in without a line end, if any, is taken again once it is whole. 0,
  // or kNotAsRead or the error.
  [[nodiscard]] int Open(const std::filesystem::path& path, const FileIdentity& read,
                         TextEncoding encoding, bool bom, std::optional<bool> ascii = std::nullopt);

  // Takes the whole lines written since the last check into the document; with `whole` (and when
  // following stops) a last line without its end too, as a read of the whole file takes it; only
  // the file's first `limit` bytes are read. The journal does not record the pages it changes.
  // Why following ends, or None; Changed() tells whether pages changed.
  [[nodiscard]] FollowStop Check(AppState& s, bool whole = false,
                                 int64_t limit = std::numeric_limits<int64_t>::max());

  // The path followed.
  const std::filesystem::path& Path() const { return path_; }
  // Whether the last check changed the pages or their count.
  bool Changed() const { return changed_; }
  // The file as the last check found it.
  const FileIdentity& Identity() const { return identity_; }
  // The error of a check that stopped with Failed.
  int Error() const { return error_; }
  // The file's size that following opened at.
  int64_t OpenedAt() const { return openedAt_; }
  // The file's bytes whose lines the document holds: up to the line still being written, or to
  // the line that the pager refused.
  int64_t TakenEnd() const { return takenEnd_; }
  // Whether the file is ASCII so far, its encoding still to be told by the first other bytes:
  // what Open takes as `ascii` for the file as Identity() gives it (the line still being written
  // is looked at when it is taken, after that Open too).
  bool AsciiSoFar() const { return asciiSoFar_; }
  // The page that the last check re-opened and the pages after it are the ones it changed.
  int16_t FirstChanged() const { return firstChanged_; }

 private:
  // Reads what was written since the last check into carry_; a stop when the file is gone,
  // another or cut short.
  [[nodiscard]] FollowStop ReadNew(int64_t limit);
  // Pages the first `end` bytes of carry_, whole lines, after the document's last page, which
  // grows in place; false when the pager refused a line or a page.
  [[nodiscard]] bool TakeLines(AppState& s, size_t end);
  // Gives the document the encoding that the first bytes of a log ASCII so far tell, when its
  // pages hold nothing else than the log's ASCII; a byte-order mark at the log's start is no
  // line's.
  void DecideEncoding(AppState& s, size_t& end);
  // Makes the document's last page the page under construction again, without the line the
  // opening read ended in when that is still its last line; `position` is where its commit goes.
  void Reopen(AppState& s, int16_t& position);

  std::filesystem::path path_;
  FileHandle file_;
  FileIdentity identity_;
  int64_t openedAt_ = 0;
  int64_t readEnd_ = 0;  // the bytes read from the file
  int64_t takenEnd_ = 0;
  // Read after the last whole line taken: the start of a line still being written.
  std::string carry_;
  // The last bytes read, which a file that is still the one read still ends in at readEnd_.
  std::string tail_;
  // The line without its end that the document's read ended in, as that read took it; taken out
  // of the last page again when the line is taken whole. Empty with none.
  std::string openLine_;
  bool hasOpenLine_ = false;
  // A log that was ASCII up to now (or empty) tells its encoding by the first bytes that are not:
  // the document, whose pages are the same text in either, takes it then, as a read of the log
  // at once would have.
  bool asciiSoFar_ = false;
  EncodingSniffer sniffer_;
  bool changed_ = false;
  int16_t firstChanged_ = 0;
  int error_ = 0;
};

// A follower for the state record to hold.
LogFollowerHolder NewFollower();

// Ends following the document's log, if it does; the pages stay as they are.
void EndFollowing(AppState& s);

}  // namespace bextu
