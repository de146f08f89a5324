// The journal's file format: a header and framed records, each preceded by its payload's length
// and checksum, so that a reader keeps every whole record and cuts a torn or damaged tail there.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_codec.h"
#include "state/app_state.h"
#include "state/codes.h"

namespace bextu {

// What the journal starts with, before any record.
constexpr std::string_view kJournalMagic = "bexTU journal 1\n";

// A record's kind, its payload's first byte.
enum class JournalOp : uint8_t {
  Base = 1,    // the document as a log was paged or a save wrote it
  Store = 2,   // StorePage(position) with the page buffer
  Commit = 3,  // CommitPage(position) with the page buffer
  Remove = 4,  // RemovePage(position)
  Clip = 5,    // StoreClipFlag(position) with the mark
  Box = 6,     // the article box's unwritten text on the page at position
  Saved = 7,   // a save is about to rename its file into place
};

// A page of a saved file: its bytes' length there, its header length and its clip mark.
struct JournalSavedPage {
  int32_t bytes = 0;
  int16_t headerLength = 0;
  ClipMark clip = ClipMark::None;
  bool operator==(const JournalSavedPage&) const = default;
};

// What the document was built from: a log paged afresh with the net's separators, or, with
// `pages`, a file that a save wrote, cut into those pages.
struct JournalBase {
  std::u16string path;
  int64_t size = 0;        // bytes of the file that the document holds
  uint64_t digest = 0;     // ByteDigest of those bytes
  int64_t modifiedNs = 0;  // the file's modification time then
  TextEncoding encoding = TextEncoding::Cp932;
  bool byteOrderMark = false;
  int16_t net = 0;
  std::u16string netName;
  std::array<std::u16string, kSeparatorCount> separators;
  int16_t pageCount = 0;
  std::vector<JournalSavedPage> pages;
  bool operator==(const JournalBase&) const = default;
};

// One operation of the document, or the article box's text.
struct JournalStep {
  JournalOp op = JournalOp::Store;
  int16_t position = 0;
  ClipMark clip = ClipMark::None;
  int16_t headerLength = 0;
  std::string bytes;   // Store, Commit: the page's text in the document's encoding
  std::u16string box;  // Box: the text as the box holds it
  bool operator==(const JournalStep&) const = default;
};

// A save's marker: the file it was about to put in place and its contents' digest.
struct JournalSaved {
  std::u16string path;
  int64_t size = 0;
  uint64_t digest = 0;
  bool operator==(const JournalSaved&) const = default;
};

// What a journal file holds up to its last whole record.
struct JournalContents {
  std::optional<JournalBase> base;
  std::vector<JournalStep> steps;
  std::optional<JournalSaved> saved;  // the last save's marker, when no step follows it
  size_t wholeBytes = 0;              // the header and the whole records read
};

// A payload (its kind byte and fields) framed by its length and checksum, as a record.
std::string FrameJournalPayload(std::string_view payload);

// The framed record of a base, a step and a save's marker, as appended to the file.
std::string EncodeJournalBase(const JournalBase& base);
std::string EncodeJournalStep(const JournalStep& step);
std::string EncodeJournalSaved(const JournalSaved& saved);

// Reads a journal file's bytes: the base, then the steps, as far as the records are whole, have
// their checksum and make sense in their order; whatever follows is cut.
JournalContents ParseJournal(std::string_view bytes);

}  // namespace bextu
