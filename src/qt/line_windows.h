// What a line-based text widget shows of a text whose lines may be too long to lay out: a line
// longer than a window is shown as a window of its units, the same columns for every such line,
// so that the widget lays out a bounded piece of any line, however long. Line ends are "\n" in
// the shown text and CR LF (or a lone LF) in the program's text; offsets are UTF-16 units.
#pragma once

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bextu {

class LineWindows {
 public:
  // The units of a window; a line of more units is shown through one.
  static constexpr int32_t kWindowUnits = 4096;
  // Units of a window's edge that the caret keeps clear of, so that it can move on before the
  // window does.
  static constexpr int32_t kMarginUnits = kWindowUnits / 8;

  // Cuts `text` into lines and places the windows of its long lines at column `start`.
  void Build(std::u16string_view text, int32_t start);
  // Takes in an edit of the text cut before: `removed` units at `from` became `added`, and `text`
  // is the text now. Only the lines the edit touched are cut again, and only in what it added;
  // the windows stay at their column.
  void Splice(std::u16string_view text, int32_t from, int32_t removed, int32_t added);
  // Places the windows of the long lines at column `start`, each one kept within its line.
  void Place(int32_t start);
  // Whether a line of the text is longer than a window.
  bool Windowed() const { return windowed_; }
  // The column where the windows were placed.
  int32_t Start() const { return start_; }
  // The shown text: each line, or its window, ended by "\n" but the last.
  QString ShownText(std::u16string_view text) const;
  // Whether a widget's raw text (its blocks parted by U+2029) is the shown text of `text`.
  bool Shows(std::u16string_view text, QStringView raw) const;
  // The shown offset of a text offset; one in a hidden part of a line is the window's edge, one
  // inside a CR LF the line's end.
  int32_t ToShown(int32_t offset) const;
  // The text offset of a shown offset.
  int32_t FromShown(int32_t offset) const;
  // The text offsets of the start and the end of a shown range that is not empty: a start at the
  // end of a line's shown part is its line's end, an end at the start of one its line's start, so
  // that a range taking a line end takes the line end, not the window's edge.
  int32_t RangeStartFromShown(int32_t offset) const;
  int32_t RangeEndFromShown(int32_t offset) const;
  // Where windows must be placed so that `offset` lies inside its line's window, clear of its
  // edges where the line goes on past them; Start() when it does already.
  int32_t StartFor(int32_t offset) const;
  // The start and the end (before its line end) of the line holding `offset`.
  int32_t LineStart(int32_t offset) const;
  int32_t LineEnd(int32_t offset) const;

 private:
  struct Line {
    int32_t textStart;   // offset of the line in the text
    int32_t length;      // units before its line end
    int32_t shownStart;  // offset of its shown part in the shown text
    int32_t hidden;      // units of it hidden before its window
    int32_t shown() const { return length < kWindowUnits ? length : kWindowUnits; }
  };
  size_t IndexOfText(int32_t offset) const;
  const Line& LineOfText(int32_t offset) const;
  const Line& LineOfShown(int32_t offset) const;

  std::vector<Line> lines_;
  int32_t start_ = 0;
  bool windowed_ = false;
};

}  // namespace bextu
