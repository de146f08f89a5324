// The log pager: splits text into pages at separator lines and at the page limits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "paging/log_read.h"
#include "paging/separator.h"
#include "state/app_state.h"

namespace bextu {

constexpr int kPageByteLimit = 16800;  // body lines are added while the page stays within this
constexpr int kPageLineLimit = 400;    // a body line after this many lines begins a new page

// What a body line over the page limits does while the page under construction is empty, as
// before a text's first line: a log's or a pasted text's paging commits the empty page before
// the line; the re-paging of an edited page skips it, so that no empty page takes its place.
enum class EmptyFirstPage : uint8_t { Committed, Skipped };

// Starts an empty page under construction (header state off, empty buffer).
void StartPage(AppState& s);

// Takes one line (without its line end) into the page under construction, committing finished
// pages after `position`; -1 when the line could not be taken.
[[nodiscard]] int16_t FeedLine(AppState& s, int16_t& position, std::u16string_view line);

// The current net's separator patterns that are set, in their order, each with its first-unit
// test. They view the settings' patterns, so they are collected again after every yield, the only
// time the settings can change while lines are fed.
class NetSeparators {
 public:
  explicit NetSeparators(const AppState& s) { Collect(s); }

  // Takes the current net's patterns from the settings.
  void Collect(const AppState& s);

  // The first non-zero result of the patterns, or 0.
  int16_t Result(std::u16string_view line) const {
    for (size_t k = 0; k < count_; ++k) {
      if (!patterns_[k].MaySeparate(line)) continue;
      const int16_t a = patterns_[k].Match(line);
      if (a != 0) return a;
    }
    return 0;
  }

 private:
  std::array<SeparatorPattern, kSeparatorCount> patterns_;
  size_t count_ = 0;
};

// Feeds the lines of a text to the pager one after another, as FeedLine does each, with the
// net's patterns taken once (and again after each yield) instead of at every line; `empty` says
// what a first line over the page limits does.
class LineFeeder {
 public:
  explicit LineFeeder(AppState& s, EmptyFirstPage empty = EmptyFirstPage::Committed)
      : s_(s), separators_(s), empty_(empty) {}

  // FeedLine(s, position, line).
  [[nodiscard]] int16_t Feed(int16_t& position, std::u16string_view line);

 private:
  AppState& s_;
  NetSeparators separators_;
  EmptyFirstPage empty_;
};

// Takes `line`, read from a log as `bytes` in the document's encoding, into the page under
// construction while the page buffer's bytes stand for its text (articleBytes valid), as a read of
// a log does, but without yielding: a followed log's check takes a few lines between events.
[[nodiscard]] int16_t FeedReadLine(AppState& s, int16_t& position, std::u16string_view line,
                                   std::string_view bytes, const NetSeparators& separators);

// Keeps the page buffer's bytes valid while lines read from a log are taken, in place of its
// text. Finish decodes the text from them; on every way out they are invalid again, and without
// Finish (a read failed and the document goes, or a followed log's lines were taken into the
// page file) the text is left empty.
class EncodedTextScope {
 public:
  explicit EncodedTextScope(AppState& s);
  ~EncodedTextScope();
  EncodedTextScope(const EncodedTextScope&) = delete;
  EncodedTextScope& operator=(const EncodedTextScope&) = delete;

  // Puts the page buffer's text, decoded from its bytes, in place of them. A long page's bytes go
  // as they are decoded, so that the two are never held whole at once.
  void Finish();

 private:
  AppState& s_;
  bool finished_ = false;
};

// Reads the whole log file at `path` into the page store after `position`, giving `read`, when
// there is one, the file as it was read and its bytes' digest; on failure or a cancel the user has
// been told and the pages read so far stay after `position`'s start.
[[nodiscard]] int16_t ReadLogPages(AppState& s, std::u16string_view path, int16_t& position,
                                   LogRead* read = nullptr);

}  // namespace bextu
