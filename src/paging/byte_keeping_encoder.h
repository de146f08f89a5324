// The byte-keeping re-encoder: keeps the page last fetched as the bytes the page file holds for
// it, and encodes a page's text with those bytes for every line whose text it still finds, so
// that a page stored again keeps the bytes of every line the user did not change: CP932 holds
// some characters under two codes, and encoding the text again would write the other one. The
// lines of a text are matched to the kept ones as a comparison of the two would line them up, so
// that of two lines of one text under two codes each keeps its own, whichever is edited beside
// the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_codec.h"

namespace bextu {

class ByteKeepingEncoder {
 public:
  // Reads a kept page's bytes into its argument.
  using Loader = std::function<void(std::string&)>;

  // Makes `bytes`, the page just fetched, the kept page, unless the kept page is held; its text
  // is decoded when first needed, so that a long page is not held twice more.
  void Keep(std::string&& bytes);

  // Makes record `record`, just fetched, whose text is `units` long, the kept page without its
  // bytes, unless the kept page is held: `load` reads them when they are first needed, so that a
  // long page shown is held only as its text.
  void KeepLater(int16_t record, size_t units, Loader load);

  // The record whose bytes the kept page still waits for, -1 when none: they are to be loaded
  // before that record's stored text is written over.
  int16_t WaitingRecord() const { return load_ ? waiting_ : int16_t{-1}; }

  // Reads the kept page's bytes if it waits for them.
  void Load();

  // While held, Keep leaves the kept page (the article being re-paged after an edit).
  void Hold(bool held) { held_ = held; }

  // Forgets the kept page.
  void Clear();

  // Forgets the kept page and encodes and decodes in `encoding` from now on (CP932 at first).
  void SetEncoding(TextEncoding encoding);

  // The kept page's bytes.
  const std::string& Bytes() {
    Load();
    return bytes_;
  }

  // The kept page's text.
  const std::u16string& Text();

  // The length of the kept page's text, known without reading bytes that the kept page waits
  // for: a text of another length is not the kept page's.
  size_t TextSize() { return load_ ? waitingUnits_ : Text().size(); }

  // Encodes `text`, appending to `out`, with the kept bytes of every line the kept page holds,
  // the lines matched in order; true when the bytes decode to `text` again.
  bool Encode(std::u16string_view text, std::string& out);

 private:
  static constexpr size_t kNoLine = static_cast<size_t>(-1);

  struct Line {
    size_t text, textSize, bytes, bytesSize;  // places in text_ and bytes_
    bool used;
  };

  // Finds the lines of the kept page with their bytes; none when every line's bytes are what
  // encoding its text gives, as then encoding a whole text anew keeps them all.
  void FindLines();

  // Lines `lines` up with the kept lines from the one after the line matched last: the index of
  // the kept line that each unchanged line is, kNoLine for the others; marks those used.
  std::vector<size_t> Align(const std::vector<std::u16string_view>& lines);

  // For a line that Align left, the kept line whose text is `line`; null when there is none.
  const Line* FindLine(std::u16string_view line);

  TextEncoding encoding_ = TextEncoding::Cp932;
  std::string bytes_;
  Loader load_;  // set while the kept page's bytes are still to be read
  int16_t waiting_ = -1;
  size_t waitingUnits_ = 0;
  std::u16string text_;
  bool textValid_ = true;
  bool held_ = false;
  // The lines of the kept page, found when a store first needs them (`linesValid_` is false
  // until then); `next_` follows the line matched last.
  std::vector<Line> lines_;
  size_t next_ = 0;
  bool linesValid_ = false;
};

}  // namespace bextu
