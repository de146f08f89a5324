/*
 * Keeps a table of the text's lines and shows at most kWindowUnits of each, mapping offsets
 * between the full text and the shortened one. Build or Splice fills the table, then Place works
 * out what each line hides and where it stands in the shown text; the conversions find their line
 * by binary search. The text is not kept, so ShownText and Shows must be given the one the table
 * describes. Build has to run before Splice and the conversions, which need at least one line.
 */
#include "qt/line_windows.h"

#include <algorithm>
#include <cstring>

namespace bextu {
namespace {

// The offset of the first LF at or after `at`, or the text's size: a search of its bytes, which
// runs many times faster than a unit-by-unit one over a line of megabytes.
size_t FindLineFeed(std::u16string_view text, size_t at) {
  const char* bytes = reinterpret_cast<const char*>(text.data());
  const size_t size = text.size() * 2;
  size_t from = at * 2;
  while (from < size) {
    const void* hit = std::memchr(bytes + from, '\n', size - from);
    if (!hit) break;
    const size_t offset = static_cast<size_t>(static_cast<const char*>(hit) - bytes);
    // A 0x0A byte can be half of another character, as in U+010A or U+0A41. Only an even offset
    // whose whole unit is LF counts; otherwise the search resumes one byte later.
    if (offset % 2 == 0 && text[offset / 2] == u'\n') return offset / 2;
    from = offset + 1;
  }
  return text.size();
}

// The units of the line from `start` to its LF at `end` (or the text's end) before its line end.
int32_t LineLength(std::u16string_view text, size_t start, size_t end) {
  size_t length = end - start;
  // CR belongs to the line end only before an LF: "ab\r\n" has length 2, but "ab\r" at the text's
  // end has 3.
  if (end < text.size() && length > 0 && text[end - 1] == u'\r') --length;
  return static_cast<int32_t>(length);
}

}  // namespace

void LineWindows::Build(std::u16string_view text, int32_t start) {
  lines_.clear();
  windowed_ = false;
  const size_t size = text.size();
  size_t at = 0;
  while (true) {
    const size_t end = FindLineFeed(text, at);
    const int32_t length = LineLength(text, at, end);
    lines_.push_back({static_cast<int32_t>(at), length, 0, 0});
    if (length > kWindowUnits) windowed_ = true;
    // The end is tested after the push, so empty text still gives one empty line, and "ab\n" gives
    // a second, empty line at 3.
    if (end >= size) break;
    at = end + 1;
  }
  Place(start);
}

void LineWindows::Splice(std::u16string_view text, int32_t from, int32_t removed, int32_t added) {
  // The lines from the one holding the edit's start to the one holding its end become one line
  // cut at the LFs it added; it ends where the last of them did. A line end's CR is looked at
  // anew only there, the one place where what comes before an LF kept may have changed.
  const size_t first = IndexOfText(from);
  const size_t last = IndexOfText(from + removed);
  const int32_t shift = added - removed;
  const bool endsText = last + 1 == lines_.size();
  // The unit before the next line's start is the LF that was kept; the shift turns its old offset
  // into the new one, 6 - 1 - 1 = 4 in the example above.
  const size_t end =
      endsText ? text.size() : static_cast<size_t>(lines_[last + 1].textStart - 1 + shift);
  std::vector<Line> cut;
  size_t at = static_cast<size_t>(lines_[first].textStart);
  // Only the added units can bring new LFs, so the search stops where they end and skips the rest
  // of a long line.
  const std::u16string_view upToAdded = text.substr(0, static_cast<size_t>(from + added));
  for (size_t lf = FindLineFeed(upToAdded, static_cast<size_t>(from)); lf < upToAdded.size();
       lf = FindLineFeed(upToAdded, lf + 1)) {
    cut.push_back({static_cast<int32_t>(at), LineLength(text, at, lf), 0, 0});
    at = lf + 1;
  }
  cut.push_back({static_cast<int32_t>(at), LineLength(text, at, end), 0, 0});
  for (size_t k = last + 1; k < lines_.size(); ++k) lines_[k].textStart += shift;
  const auto firstCut = lines_.begin() + static_cast<std::ptrdiff_t>(first);
  lines_.erase(firstCut, lines_.begin() + static_cast<std::ptrdiff_t>(last + 1));
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(first), cut.begin(), cut.end());
  // Asked of all lines again, since the edit may have shortened the only long one.
  windowed_ = std::any_of(lines_.begin(), lines_.end(),
                          [](const Line& line) { return line.length > kWindowUnits; });
  Place(start_);
}

void LineWindows::Place(int32_t start) {
  start_ = std::max(start, 0);
  int32_t shownAt = 0;
  for (Line& line : lines_) {
    line.hidden = line.length > kWindowUnits ? std::min(start_, line.length - kWindowUnits) : 0;
    line.shownStart = shownAt;
    // A line break takes one unit in the shown text, even where the full text has CR and LF.
    shownAt += line.shown() + 1;
  }
}

QString LineWindows::ShownText(std::u16string_view text) const {
  qsizetype total = 0;
  for (const Line& line : lines_) total += line.shown() + 1;
  QString shown;
  shown.reserve(total);
  for (const Line& line : lines_) {
    if (&line != &lines_.front()) shown.append(u'\n');
    shown.append(reinterpret_cast<const QChar*>(text.data() + line.textStart + line.hidden),
                 line.shown());
  }
  return shown;
}

bool LineWindows::Shows(std::u16string_view text, QStringView raw) const {
  if (lines_.empty()) return raw.isEmpty();
  const Line& last = lines_.back();
  // Comparing sizes first keeps the indexing below within `raw`.
  if (raw.size() != last.shownStart + last.shown()) return false;
  for (const Line& line : lines_) {
    if (&line != &lines_.front() && raw[line.shownStart - 1] != QChar::ParagraphSeparator) {
      return false;
    }
    const std::u16string_view part = text.substr(static_cast<size_t>(line.textStart + line.hidden),
                                                 static_cast<size_t>(line.shown()));
    if (raw.mid(line.shownStart, line.shown()) !=
        QStringView(part.data(), static_cast<qsizetype>(part.size()))) {
      return false;
    }
  }
  return true;
}

size_t LineWindows::IndexOfText(int32_t offset) const {
  auto it =
      std::upper_bound(lines_.begin(), lines_.end(), offset,
                       [](int32_t value, const Line& line) { return value < line.textStart; });
  // With lines starting at 0, 3 and 6, offset 5 gives index 1. An offset on a line's CR or LF
  // belongs to that line, and a negative one to the first.
  return it == lines_.begin() ? 0 : static_cast<size_t>(it - lines_.begin()) - 1;
}

const LineWindows::Line& LineWindows::LineOfText(int32_t offset) const {
  return lines_[IndexOfText(offset)];
}

int32_t LineWindows::ToShown(int32_t offset) const {
  const Line& line = LineOfText(offset);
  // Offsets in a hidden part, or on the line end, land on the nearest shown edge, so converting
  // back need not return the same offset.
  const int32_t column = std::clamp(offset - line.textStart - line.hidden, 0, line.shown());
  return line.shownStart + column;
}

const LineWindows::Line& LineWindows::LineOfShown(int32_t offset) const {
  auto it =
      std::upper_bound(lines_.begin(), lines_.end(), offset,
                       [](int32_t value, const Line& line) { return value < line.shownStart; });
  return it == lines_.begin() ? lines_.front() : *(it - 1);
}

int32_t LineWindows::FromShown(int32_t offset) const {
  const Line& line = LineOfShown(offset);
  // For a line at 100 that hides 500 and is shown from 20, offset 25 gives 100 + 500 + 5 = 605.
  return line.textStart + line.hidden + std::clamp(offset - line.shownStart, 0, line.shown());
}

int32_t LineWindows::RangeStartFromShown(int32_t offset) const {
  const Line& line = LineOfShown(offset);
  // A range starting at the shown end takes in nothing shown of this line, so it starts after the
  // hidden tail too.
  if (offset - line.shownStart >= line.shown()) return line.textStart + line.length;
  return FromShown(offset);
}

int32_t LineWindows::RangeEndFromShown(int32_t offset) const {
  const Line& line = LineOfShown(offset);
  // Likewise, a range ending at the shown start leaves out the hidden head.
  if (offset <= line.shownStart) return line.textStart;
  return FromShown(offset);
}

int32_t LineWindows::StartFor(int32_t offset) const {
  const Line& line = LineOfText(offset);
  if (line.length <= kWindowUnits) return start_;
  const int32_t column = std::clamp(offset - line.textStart, 0, line.length);
  // An edge needs a margin only where it cuts the line; at the line's true start or end the offset
  // may touch it.
  const bool clearOfLeft = line.hidden == 0 || column >= line.hidden + kMarginUnits;
  const bool clearOfRight = line.hidden + kWindowUnits == line.length ||
                            column <= line.hidden + kWindowUnits - kMarginUnits;
  if (clearOfLeft && clearOfRight) return start_;
  // Centres the window on the column, stopping at 0; Place limits the start at the line's far end.
  return std::max(column - kWindowUnits / 2, 0);
}

int32_t LineWindows::LineStart(int32_t offset) const {
  return LineOfText(offset).textStart;
}

int32_t LineWindows::LineEnd(int32_t offset) const {
  const Line& line = LineOfText(offset);
  // Counts the hidden tail but stops before the CR or LF.
  return line.textStart + line.length;
}

}  // namespace bextu
