// A page with a line too long to lay out is shown through windows of its long lines: the widget
// holds a bounded piece of each, and the caret, the selection, typing, the input method and the
// screen reader's text work on the whole line as they do on a short one.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <algorithm>
#include <functional>
#include <string>

#include "article_window_fixture.h"
#include "paging/document_journal.h"
#include "paging/journal_format.h"
#include "paging/page_store.h"
#include "qt/line_windows.h"
#include "qt_test_support.h"
#include "state/menu_entries.h"

namespace bextu {
namespace {

constexpr int32_t kWindow = LineWindows::kWindowUnits;

// A line of `length` units that differs from place to place, so that a unit put in the wrong
// place shows.
std::u16string LongLine(size_t length, char16_t base = u'a') {
  std::u16string line(length, u' ');
  for (size_t i = 0; i < length; ++i) line[i] = static_cast<char16_t>(base + (i * 7 + i / 26) % 26);
  return line;
}

// Two long texts alike, or where they first differ: a failure prints no megabytes.
testing::AssertionResult SameText(const std::u16string& got, const std::u16string& want) {
  if (got == want) return testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return testing::AssertionFailure()
         << "sizes " << got.size() << " and " << want.size() << ", first difference at " << at;
}

TEST(LineWindowsTest, ShowsLongLinesThroughWindowsAndMapsOffsetsBothWays) {
  const std::u16string line = LongLine(3 * kWindow);
  const std::u16string text = u"ab\r\n" + line + u"\r\ncd\nef";
  LineWindows windows;
  windows.Build(text, kWindow);
  ASSERT_TRUE(windows.Windowed());
  const std::u16string shown = u"ab\n" + line.substr(kWindow, kWindow) + u"\ncd\nef";
  EXPECT_EQ(FromQString(windows.ShownText(text)), shown);
  const int32_t lineAt = 4;
  const int32_t cdAt = lineAt + 3 * kWindow + 2;
  struct Case {
    const char* name;
    int32_t text;
    int32_t shown;
    int32_t back;  // the text offset the shown one maps to
  };
  const Case cases[] = {
      {"short line", 1, 1, 1},
      {"inside a CR LF", 3, 2, 2},
      {"hidden head", lineAt + 5, 3, lineAt + kWindow},
      {"window's start", lineAt + kWindow, 3, lineAt + kWindow},
      {"inside the window", lineAt + kWindow + 9, 3 + 9, lineAt + kWindow + 9},
      {"window's end", lineAt + 2 * kWindow, 3 + kWindow, lineAt + 2 * kWindow},
      {"hidden tail", lineAt + 2 * kWindow + 7, 3 + kWindow, lineAt + 2 * kWindow},
      {"line after", cdAt + 1, 3 + kWindow + 2, cdAt + 1},
      {"lone LF line", cdAt + 4, 3 + kWindow + 5, cdAt + 4},
      {"text's end", static_cast<int32_t>(text.size()), static_cast<int32_t>(shown.size()),
       static_cast<int32_t>(text.size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windows.ToShown(c.text), c.shown);
    EXPECT_EQ(windows.FromShown(c.shown), c.back);
  }
  EXPECT_EQ(windows.LineStart(lineAt + 100), lineAt);
  EXPECT_EQ(windows.LineEnd(lineAt + 100), lineAt + 3 * kWindow);
  // The caret inside the window, clear of its edges, keeps it; near an edge that the line goes
  // on past, or outside, moves it; at the line's ends a window at the end stays.
  EXPECT_EQ(windows.StartFor(lineAt + kWindow + kWindow / 2), kWindow);
  EXPECT_EQ(windows.StartFor(lineAt + kWindow + 1), kWindow / 2 + 1);
  EXPECT_EQ(windows.StartFor(lineAt + 2 * kWindow + 100), kWindow + kWindow / 2 + 100);
  EXPECT_EQ(windows.StartFor(1), kWindow);
  windows.Place(10 * kWindow);  // kept within the line
  EXPECT_EQ(windows.ToShown(lineAt + 3 * kWindow), 3 + kWindow);
  EXPECT_EQ(windows.StartFor(lineAt + 3 * kWindow), windows.Start());
  windows.Build(u"short\r\nlines", 0);
  EXPECT_FALSE(windows.Windowed());
  EXPECT_EQ(FromQString(windows.ShownText(u"short\r\nlines")), u"short\nlines");
}

// A widget's raw text is the windows' shown text only unit for unit, its blocks parted where
// the lines are.
TEST(LineWindowsTest, TellsWhetherAWidgetsTextIsTheShownText) {
  const std::u16string line = LongLine(2 * kWindow);
  const std::u16string text = u"ab\r\n" + line + u"\ncd";
  LineWindows windows;
  windows.Build(text, kWindow / 2);
  const QString raw = windows.ShownText(text).replace(u'\n', QChar::ParagraphSeparator);
  EXPECT_TRUE(windows.Shows(text, raw));
  QString unit = raw;
  unit[3 + kWindow - 1] = u'#';
  QString lineFeed = raw;
  lineFeed[2] = u'\n';
  const QString cases[] = {unit, lineFeed, raw.left(raw.size() - 1), raw + u'd',
                           ToQString(u"ab\u2029" + line.substr(0, kWindow) + u"\u2029cd")};
  for (const QString& other : cases) EXPECT_FALSE(windows.Shows(text, other));
}

// Two cuts of one text alike: the same windows, shown text and offsets both ways.
testing::AssertionResult SameCut(const LineWindows& got, const LineWindows& want,
                                 std::u16string_view text) {
  if (got.Windowed() != want.Windowed()) return testing::AssertionFailure() << "windowed differs";
  const QString shown = want.ShownText(text);
  if (got.ShownText(text) != shown) return testing::AssertionFailure() << "shown text differs";
  for (int32_t at = 0; at <= static_cast<int32_t>(text.size()); ++at) {
    if (got.ToShown(at) != want.ToShown(at) || got.LineStart(at) != want.LineStart(at) ||
        got.LineEnd(at) != want.LineEnd(at) || got.StartFor(at) != want.StartFor(at)) {
      return testing::AssertionFailure() << "text offset " << at << " maps differently";
    }
  }
  for (int32_t at = 0; at <= static_cast<int32_t>(shown.size()); ++at) {
    if (got.FromShown(at) != want.FromShown(at) ||
        got.RangeStartFromShown(at) != want.RangeStartFromShown(at) ||
        got.RangeEndFromShown(at) != want.RangeEndFromShown(at)) {
      return testing::AssertionFailure() << "shown offset " << at << " maps differently";
    }
  }
  return testing::AssertionSuccess();
}

TEST(LineWindowsTest, AnEditTakenInCutsTheTextAsAFreshCutDoes) {
  const std::u16string line = LongLine(2 * kWindow);
  // Short lines, a long one, a lone CR, a lone LF and a text ending without a line end.
  const std::u16string text = u"ab\r\n" + line + u"\r\ncd\ref\ngh\r\n" + line + u"\r\nij";
  const int32_t lineAt = 4;
  const int32_t lineEnd = lineAt + 2 * kWindow;
  const int32_t secondAt = lineEnd + 2 + 10;
  const int32_t size = static_cast<int32_t>(text.size());
  struct Case {
    const char* name;
    int32_t from;
    int32_t removed;
    std::u16string added;
  };
  const Case cases[] = {
      {"a letter inside the long line", lineAt + kWindow + 3, 0, u"X"},
      {"a letter at the window's start", lineAt + kWindow, 0, u"X"},
      {"a letter at the window's end", lineAt + 2 * kWindow - 1, 0, u"X"},
      {"a letter at the long line's start", lineAt, 0, u"X"},
      {"a letter at the long line's end", lineEnd, 0, u"X"},
      {"a unit taken from the long line", lineAt + 100, 1, u""},
      {"a line end added in the long line", lineAt + kWindow, 0, u"\r\n"},
      {"lines added", lineAt + 9, 0, u"1\r\n2\n\r\n3"},
      {"the line end before the long line taken", 2, 2, u""},
      {"the line end after the long line taken", lineEnd, 2, u""},
      {"a CR taken from before its LF", lineEnd, 1, u""},
      {"an LF put after a lone CR", lineEnd + 4, 0, u"\n"},
      {"an LF put before an LF", lineEnd + 7, 0, u"\n"},
      {"a CR put before an LF", lineEnd + 7, 0, u"\r"},
      {"text put between a CR and its LF", lineEnd + 1, 0, u"Z"},
      {"a CR LF cut in two by a removal", lineEnd + 1, 3, u""},
      {"the long line shortened below a window", lineAt, kWindow + 1, u""},
      {"a short line made long", 0, 0, LongLine(kWindow + 1, u'A')},
      {"a selection over the window's edge replaced", lineAt + 10, kWindow + 20, u"Y"},
      {"both long lines and what is between replaced", lineAt + 7, secondAt - lineAt, u"Q\r\nR"},
      {"the text's end", size, 0, u"\r\nkl"},
      {"the last line end taken", size - 4, 2, u""},
      {"everything", 0, size, u""},
      {"nothing", lineAt + 50, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string edited = text;
    edited.replace(static_cast<size_t>(c.from), static_cast<size_t>(c.removed), c.added);
    LineWindows spliced;
    spliced.Build(text, kWindow / 2);
    spliced.Splice(edited, c.from, c.removed, static_cast<int32_t>(c.added.size()));
    LineWindows fresh;
    fresh.Build(edited, kWindow / 2);
    EXPECT_TRUE(SameCut(spliced, fresh, edited));
  }
}

class LongLineViewTest : public ArticleWindowFixture {
 protected:
  void SetUp() override {
    ArticleWindowFixture::SetUp();
    // A line too long for a page's buffer is a page of its own: the second.
    LoadLines({u"From a", u"body a", line, u"From b", u"body b"});
    ShowWithArticleFocused();
    Key(Qt::Key_F4);
    ASSERT_EQ(s.currentPage, 1);
    ASSERT_TRUE(SameText(m.Article.Text(), page));
  }
  void TearDown() override { HideAndClose(); }

  // A key pressed and let go in the article, and what the widget left for later done.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(article(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(article(), &release);
    QCoreApplication::processEvents();
  }
  // The widget's longest block: what it lays out of a line at most.
  int LongestBlock() {
    int longest = 0;
    for (QTextBlock b = article()->document()->begin(); b.isValid(); b = b.next()) {
      longest = std::max(longest, b.length() - 1);
    }
    return longest;
  }
  // The text the widget shows around its caret, and the model's text at the same place.
  void ExpectCaretShowsModelText() {
    const QTextCursor cursor = article()->textCursor();
    const QString block = cursor.block().text();
    const int column = cursor.positionInBlock();
    const int32_t caret = m.Article.SelStart + m.Article.SelLength;
    const int before = std::min(column, 20);
    const int after = std::min<int>(static_cast<int>(block.size()) - column, 20);
    EXPECT_EQ(FromQString(block.mid(column - before, before + after)),
              m.Article.Text().substr(static_cast<size_t>(caret - before),
                                      static_cast<size_t>(before + after)));
  }

  // Each line of the model's text is a block of the widget, a long line as a window's part of
  // it: the lines are cut where the text's line ends are.
  void ExpectWidgetShowsModelLines() {
    const std::u16string_view text = m.Article.Text();
    QTextBlock block = article()->document()->begin();
    for (size_t at = 0; at <= text.size(); block = block.next()) {
      const size_t lf = std::min(text.find(u'\n', at), text.size());
      size_t end = lf;
      if (lf < text.size() && end > at && text[end - 1] == u'\r') --end;
      const std::u16string_view modelLine = text.substr(at, end - at);
      ASSERT_TRUE(block.isValid()) << "no block for the line at " << at;
      const std::u16string shown = FromQString(block.text());
      if (modelLine.size() <= static_cast<size_t>(kWindow)) {
        EXPECT_EQ(shown, modelLine) << "the line at " << at;
      } else {
        ASSERT_EQ(shown.size(), static_cast<size_t>(kWindow)) << "the line at " << at;
        // Boyer and Moore's search: quick also in a line of units alike.
        const auto hidden = std::search(modelLine.begin(), modelLine.end(),
                                        std::boyer_moore_searcher(shown.begin(), shown.end()));
        EXPECT_NE(hidden, modelLine.end()) << "the line at " << at;
      }
      at = lf + 1;
    }
    EXPECT_FALSE(block.isValid()) << "the widget has more blocks than the text has lines";
  }

  const std::u16string line = LongLine(50 * kWindow);
  const int32_t lineAt = 0;
  const int32_t lineEnd = lineAt + 50 * kWindow;
  const std::u16string page = line + u"\r\n";
};

TEST_F(LongLineViewTest, ThePageIsShownThroughAWindowAndLeftForAShortOne) {
  EXPECT_TRUE(window.article().windowed());
  EXPECT_EQ(article()->document()->blockCount(), 2);
  EXPECT_LE(LongestBlock(), kWindow);
  EXPECT_EQ(FromQString(article()->document()->findBlockByNumber(0).text()),
            line.substr(0, kWindow));
  EXPECT_EQ(article()->document()->findBlockByNumber(1).text(), "");
  Key(Qt::Key_F4);
  EXPECT_EQ(s.currentPage, 2);
  EXPECT_FALSE(window.article().windowed());
  EXPECT_EQ(article()->toPlainText(), "From b\nbody b\n");
  Key(Qt::Key_F3);
  EXPECT_EQ(s.currentPage, 1);
  EXPECT_TRUE(window.article().windowed());
  EXPECT_TRUE(SameText(m.Article.Text(), page));
  Key(Qt::Key_F3);
  EXPECT_EQ(article()->toPlainText(), "From a\nbody a\n");
}

TEST_F(LongLineViewTest, TheCaretMovesThroughTheWholeLine) {
  const int32_t deep = lineAt + 30 * kWindow + 5;
  Select(deep, 0);
  EXPECT_LE(LongestBlock(), kWindow);
  ExpectCaretShowsModelText();
  EXPECT_TRUE(article()->viewport()->rect().contains(article()->cursorRect()));
  // Arrows step one unit at a time, past the window's edges: the window follows. The window is
  // centred on the caret; the steps start just short of the edge's margin.
  const int32_t nearRight = deep + kWindow / 2 - LineWindows::kMarginUnits - 5;
  Select(nearRight, 0);
  const QString before = article()->textCursor().block().text();
  for (int i = 0; i < 10; ++i) Key(Qt::Key_Right);
  EXPECT_EQ(m.Article.SelStart, nearRight + 10);
  EXPECT_EQ(m.Article.SelLength, 0);
  EXPECT_NE(article()->textCursor().block().text(), before);
  ExpectCaretShowsModelText();
  const int32_t nearLeft = m.Article.SelStart - (kWindow / 2 - LineWindows::kMarginUnits - 5);
  Select(nearLeft, 0);
  for (int i = 0; i < 10; ++i) Key(Qt::Key_Left);
  EXPECT_EQ(m.Article.SelStart, nearLeft - 10);
  ExpectCaretShowsModelText();
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int32_t caret;
  };
  const Case cases[] = {
      {"End", Qt::Key_End, Qt::NoModifier, lineEnd},
      {"Home", Qt::Key_Home, Qt::NoModifier, lineAt},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, static_cast<int32_t>(page.size())},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(deep, 0);
    Key(c.key, c.modifiers);
    EXPECT_EQ(m.Article.SelStart, c.caret);
    EXPECT_EQ(m.Article.SelLength, 0);
    ExpectCaretShowsModelText();
  }
  // Down from the line's end and back up keeps to the lines.
  Select(lineEnd, 0);
  Key(Qt::Key_Down);
  EXPECT_EQ(m.Article.SelStart, lineEnd + 2);
  Key(Qt::Key_Up);
  EXPECT_EQ(article()->textCursor().blockNumber(), 0);
}

TEST_F(LongLineViewTest, TheMousePlacesTheCaretAndSelectsInTheLine) {
  const int32_t deep = lineAt + 33 * kWindow + 17;
  Select(deep, 0);
  const int shown = article()->textCursor().position();
  // The point of the shown offset `offset` on the screen of the article's viewport.
  const auto pointAt = [&](int offset) {
    QTextCursor at = article()->textCursor();
    at.setPosition(offset);
    const QRect caret = article()->cursorRect(at);
    return QPoint(caret.left() + 1, caret.center().y());
  };
  const auto click = [&](int offset, Qt::KeyboardModifiers modifiers) {
    const QPoint point = pointAt(offset);
    QMouseEvent press(QEvent::MouseButtonPress, point, article()->viewport()->mapToGlobal(point),
                      Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(article()->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point,
                        article()->viewport()->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                        modifiers);
    QApplication::sendEvent(article()->viewport(), &release);
    QCoreApplication::processEvents();
  };
  click(shown + 5, Qt::NoModifier);
  EXPECT_EQ(m.Article.SelStart, deep + 5);
  EXPECT_EQ(m.Article.SelLength, 0);
  click(article()->textCursor().position() - 12, Qt::ShiftModifier);
  EXPECT_EQ(m.Article.SelStart, deep - 7);
  EXPECT_EQ(m.Article.SelLength, 12);
  EXPECT_TRUE(SameText(m.Article.Text(), page));
}

TEST_F(LongLineViewTest, ASelectionReachesPastTheWindow) {
  const int32_t deep = lineAt + 20 * kWindow;
  struct Case {
    const char* name;
    std::function<void()> keys;
    int32_t start;
    int32_t length;
  };
  const Case cases[] = {
      {"Shift+End", [&] { Key(Qt::Key_End, Qt::ShiftModifier); }, deep, lineEnd - deep},
      {"Shift+Home", [&] { Key(Qt::Key_Home, Qt::ShiftModifier); }, lineAt, deep - lineAt},
      {"Shift+End, then Shift+Left",
       [&] {
         Key(Qt::Key_End, Qt::ShiftModifier);
         Key(Qt::Key_Left, Qt::ShiftModifier);
       },
       deep, lineEnd - deep - 1},
      {"Shift+Home, then Shift+Right",
       [&] {
         Key(Qt::Key_Home, Qt::ShiftModifier);
         Key(Qt::Key_Right, Qt::ShiftModifier);
       },
       lineAt + 1, deep - lineAt - 1},
      {"Ctrl+A", [&] { Key(Qt::Key_A, Qt::ControlModifier); }, 0,
       static_cast<int32_t>(page.size())},
      {"Shift+Ctrl+End", [&] { Key(Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier); }, deep,
       static_cast<int32_t>(page.size()) - deep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(deep, 0);
    c.keys();
    EXPECT_EQ(m.Article.SelStart, c.start);
    EXPECT_EQ(m.Article.SelLength, c.length);
    EXPECT_TRUE(SameText(m.Article.Text(), page));
    EXPECT_LE(LongestBlock(), kWindow);
  }
  // A selection made in the model shows, as far as the window reaches.
  Select(deep, 10);
  EXPECT_EQ(FromQString(article()->textCursor().selectedText()), line.substr(deep - lineAt, 10));
}

TEST_F(LongLineViewTest, TypingEditsTheWholeLineWhereTheCaretIs) {
  EditingOn();
  const int32_t deep = lineAt + 40 * kWindow + 3;
  const size_t at = static_cast<size_t>(deep);
  struct Case {
    const char* name;
    int32_t start;
    int32_t length;
    std::function<void()> keys;
    std::u16string text;
    int32_t caret;
  };
  const std::u16string head = page.substr(0, at);
  const std::u16string rest = page.substr(at);
  const Case cases[] = {
      {"a letter", deep, 0, [&] { Key(Qt::Key_X, Qt::NoModifier, "X"); }, head + u"X" + rest,
       deep + 1},
      {"Backspace", deep, 0, [&] { Key(Qt::Key_Backspace); }, head.substr(0, at - 1) + rest,
       deep - 1},
      {"Delete", deep, 0, [&] { Key(Qt::Key_Delete); }, head + rest.substr(1), deep},
      {"Enter", deep, 0, [&] { Key(Qt::Key_Return, Qt::NoModifier, "\r"); }, head + u"\r\n" + rest,
       deep + 2},
      {"over a selection past the window", lineAt, lineEnd - lineAt,
       [&] { Key(Qt::Key_Y, Qt::NoModifier, "Y"); }, u"Y\r\n", lineAt + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skin.dispatch([&] { m.Article.SetText(page); });
    Select(c.start, c.length);
    c.keys();
    EXPECT_TRUE(SameText(m.Article.Text(), c.text));
    EXPECT_EQ(m.Article.SelStart, c.caret);
    EXPECT_EQ(s.pageEdited, PendingChange::Unwritten);
    ExpectCaretShowsModelText();
  }
  // Typed on, the caret keeps its place in the line.
  skin.dispatch([&] { m.Article.SetText(page); });
  Select(deep, 0);
  for (const char* typed : {"a", "b", "c"}) Key(Qt::Key_A, Qt::NoModifier, typed);
  EXPECT_TRUE(SameText(m.Article.Text(), head + u"abc" + rest));
  EXPECT_EQ(m.Article.SelStart, deep + 3);
  // Keys that come together, before the event loop runs again, are each taken.
  for (const char* typed : {"d", "e"}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, typed);
    QApplication::sendEvent(article(), &press);
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(SameText(m.Article.Text(), head + u"abcde" + rest));
  EXPECT_EQ(m.Article.SelStart, deep + 5);
}

// A key in a short line of a windowed page leaves the widget's text as the key made it: its undo
// history stays, and Ctrl+Z takes the typing back out of the model's text too.
TEST_F(LongLineViewTest, AKeyInAShortLineKeepsTheWidgetsTextAndItsUndo) {
  EditingOn();
  const int32_t tail = lineEnd + 2;
  Select(tail, 0);
  Key(Qt::Key_A, Qt::NoModifier, "a");
  Key(Qt::Key_B, Qt::NoModifier, "b");
  EXPECT_TRUE(SameText(m.Article.Text(), page + u"ab"));
  EXPECT_EQ(m.Article.SelStart, tail + 2);
  EXPECT_TRUE(article()->document()->isUndoAvailable());
  ExpectWidgetShowsModelLines();
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(SameText(m.Article.Text(), page));
  EXPECT_EQ(m.Article.SelStart, tail);
  ExpectWidgetShowsModelLines();
  // A key in the long line's window, of a fixed width, shows the window again.
  Select(lineAt + 5, 0);
  Key(Qt::Key_X, Qt::NoModifier, "X");
  EXPECT_TRUE(SameText(m.Article.Text(), page.substr(0, 5) + u"X" + page.substr(5)));
  EXPECT_EQ(m.Article.SelStart, lineAt + 6);
  ExpectWidgetShowsModelLines();
  ExpectCaretShowsModelText();
}

TEST_F(LongLineViewTest, TheWindowsTimerHasTheJournalWriteTheLineOnceTheTypingPauses) {
  SetJournalFolder(s, FromQString(dir.path() + "/journals/"), true);
  JournalBase base;
  base.netName = u"UNIX-MAIL";
  base.pageCount = s.pageCount;
  BeginJournal(s, base);
  EditingOn();
  Select(lineAt + 5, 0);
  for (const char* typed : {"a", "b"}) Key(Qt::Key_A, Qt::NoModifier, typed);
  const Journal& journal = PageStoreOf(s).journal();
  ASSERT_FALSE(journal.Path().empty());
  EXPECT_GT(m.timNoteBox.Interval, 0);
  // No sync is asked for: the file holds the text once the writer has it.
  JournalStep written;
  ASSERT_TRUE(test::WaitFor([&] {
    QFile file(ToQString(journal.Path()));
    if (!file.open(QIODevice::ReadOnly)) return false;
    for (const JournalStep& step : ParseJournal(file.readAll().toStdString()).steps) {
      if (step.op == JournalOp::Box) written = step;
    }
    return written.op == JournalOp::Box;
  }));
  EXPECT_EQ(written.position, 1);
  EXPECT_TRUE(SameText(written.box, m.Article.Text()));
  EXPECT_EQ(m.timNoteBox.Interval, 0) << "the timer stops once the text is handed over";
}

TEST_F(LongLineViewTest, EditsAtTheEdgesOfLinesAndWindowsGoWhereTheyAreMade) {
  EditingOn();
  const std::u16string text = u"ab\r\n" + line + u"\r\ncd";
  const int32_t at = 4;  // the long line's start
  const int32_t end = at + 50 * kWindow;
  const int32_t size = static_cast<int32_t>(text.size());
  const int32_t pairAt = at + 20 * kWindow;
  const std::u16string pair = u"\U00020BB7";
  const std::u16string withPair =
      text.substr(0, static_cast<size_t>(pairAt)) + pair + text.substr(static_cast<size_t>(pairAt));
  const std::u16string alike = u"ab\r\n" + std::u16string(50 * kWindow, u'x') + u"\r\ncd";
  const auto edited = [](const std::u16string& of, int32_t from, int32_t removed,
                         std::u16string_view added) {
    std::u16string result = of;
    result.replace(static_cast<size_t>(from), static_cast<size_t>(removed), added);
    return result;
  };
  const auto commit = [&](const QString& composed) {
    QInputMethodEvent compose(composed, {});
    QApplication::sendEvent(article(), &compose);
    QInputMethodEvent done;
    done.setCommitString(composed);
    QApplication::sendEvent(article(), &done);
    QCoreApplication::processEvents();
  };
  struct Case {
    const char* name;
    const std::u16string& text;
    int32_t start;
    int32_t length;
    std::function<void()> keys;
    std::u16string want;
    int32_t caret;
  };
  const Case cases[] = {
      {"typed at the line's start", text, at, 0, [&] { Key(Qt::Key_X, Qt::NoModifier, "X"); },
       edited(text, at, 0, u"X"), at + 1},
      {"Backspace at the line's start joins the line before", text, at, 0,
       [&] { Key(Qt::Key_Backspace); }, edited(text, 2, 2, u""), 2},
      {"typed at the line's end", text, end, 0, [&] { Key(Qt::Key_X, Qt::NoModifier, "X"); },
       edited(text, end, 0, u"X"), end + 1},
      {"Delete at the line's end joins the line after", text, end, 0, [&] { Key(Qt::Key_Delete); },
       edited(text, end, 2, u""), end},
      {"Enter cuts the line into two long ones", text, at + 25 * kWindow, 0,
       [&] { Key(Qt::Key_Return, Qt::NoModifier, "\r"); },
       edited(text, at + 25 * kWindow, 0, u"\r\n"), at + 25 * kWindow + 2},
      {"typed at the text's end", text, size, 0, [&] { Key(Qt::Key_X, Qt::NoModifier, "X"); },
       edited(text, size, 0, u"X"), size + 1},
      {"a surrogate pair composed and committed", text, pairAt, 0,
       [&] { commit(QString::fromStdU16String(pair)); }, withPair, pairAt + 2},
      {"Backspace after a surrogate pair", withPair, pairAt + 2, 0, [&] { Key(Qt::Key_Backspace); },
       text, pairAt},
      {"Delete before a surrogate pair", withPair, pairAt, 0, [&] { Key(Qt::Key_Delete); }, text,
       pairAt},
      {"a selection over the window's edge replaced", text, at + 10 * kWindow + 100, 3 * kWindow,
       [&] { Key(Qt::Key_Y, Qt::NoModifier, "Y"); },
       edited(text, at + 10 * kWindow + 100, 3 * kWindow, u"Y"), at + 10 * kWindow + 101},
      {"a selection from the line before into the long line replaced", text, 1, kWindow,
       [&] { commit(QString::fromUtf8("日本")); }, edited(text, 1, kWindow, u"日本"), 3},
      {"a composition committed among units alike", alike, at + 30 * kWindow, 0,
       [&] { commit("x"); }, edited(alike, at + 30 * kWindow, 0, u"x"), at + 30 * kWindow + 1},
      {"typed among units alike", alike, at + 30 * kWindow, 0,
       [&] { Key(Qt::Key_X, Qt::NoModifier, "x"); }, edited(alike, at + 30 * kWindow, 0, u"x"),
       at + 30 * kWindow + 1},
      {"the Edit menu's cut of a selection past the window", text, at + 10, 3 * kWindow,
       [&] { Key(Qt::Key_X, Qt::ControlModifier); }, edited(text, at + 10, 3 * kWindow, u""),
       at + 10},
      {"a selection of the line end after the long line replaced", text, end, 2,
       [&] { Key(Qt::Key_Y, Qt::NoModifier, "Y"); }, edited(text, end, 2, u"Y"), end + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skin.dispatch([&] { m.Article.SetText(c.text); });
    Select(c.start, c.length);
    c.keys();
    EXPECT_TRUE(SameText(m.Article.Text(), c.want));
    EXPECT_EQ(m.Article.SelStart, c.caret);
    EXPECT_EQ(m.Article.SelLength, 0);
    ExpectCaretShowsModelText();
    ExpectWidgetShowsModelLines();
    // The next key lands at the caret: the lines were cut again where the edit changed them.
    Key(Qt::Key_Z, Qt::NoModifier, "Z");
    EXPECT_TRUE(SameText(m.Article.Text(), edited(c.want, c.caret, 0, u"Z")));
    ExpectWidgetShowsModelLines();
  }
}

TEST_F(LongLineViewTest, AnEditKeepsWhatTheWindowHides) {
  EditingOn();
  // Backspace at the start of the line after it joins the lines at the long line's true end,
  // although its window ends at its start.
  Select(static_cast<int32_t>(page.size()), 0);
  ASSERT_EQ(article()->document()->findBlockByNumber(0).text().size(), kWindow);
  Key(Qt::Key_Backspace);
  EXPECT_TRUE(SameText(m.Article.Text(), line));
  EXPECT_EQ(m.Article.SelStart, lineEnd);
  // A change across a hidden part that is not the selection (as a drop of text makes) would
  // take text the widget did not show: it is not taken, and the widget shows the text again.
  skin.dispatch([&] { m.Article.SetText(page); });
  Select(100, 0);
  QTextCursor drop(article()->document());
  drop.setPosition(200);
  drop.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  drop.insertText("Z");
  QCoreApplication::processEvents();
  EXPECT_TRUE(SameText(m.Article.Text(), page));
  EXPECT_EQ(FromQString(article()->document()->findBlockByNumber(0).text()),
            line.substr(0, kWindow));
}

TEST_F(LongLineViewTest, AnInputMethodComposesIntoTheLine) {
  EditingOn();
  const int32_t deep = lineAt + 25 * kWindow + 11;
  Select(deep, 0);
  QInputMethodEvent compose(QString::fromUtf8("にほん"), {});
  QApplication::sendEvent(article(), &compose);
  QCoreApplication::processEvents();
  EXPECT_TRUE(SameText(m.Article.Text(), page));
  EXPECT_EQ(s.pageEdited, PendingChange::None);
  // The input method places its window at the caret and reads the text around it.
  EXPECT_TRUE(article()->inputMethodQuery(Qt::ImCursorRectangle).toRect().isValid());
  const QString surrounding = article()->inputMethodQuery(Qt::ImSurroundingText).toString();
  const int position = article()->inputMethodQuery(Qt::ImCursorPosition).toInt();
  EXPECT_EQ(FromQString(surrounding.mid(position - 5, 5)),
            line.substr(static_cast<size_t>(deep - lineAt - 5), 5));
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("日本"));
  QApplication::sendEvent(article(), &commit);
  QCoreApplication::processEvents();
  const size_t at = static_cast<size_t>(deep);
  EXPECT_TRUE(SameText(m.Article.Text(), page.substr(0, at) + u"日本" + page.substr(at)));
  EXPECT_EQ(m.Article.SelStart, deep + 2);
  EXPECT_EQ(s.pageEdited, PendingChange::Unwritten);
}

TEST_F(LongLineViewTest, AScreenReaderReadsTheLineAtTheCaret) {
  const int32_t deep = lineAt + 45 * kWindow;
  Select(deep, 0);
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(article());
  ASSERT_NE(box, nullptr);
  QAccessibleTextInterface* text = box->textInterface();
  ASSERT_NE(text, nullptr);
  const int caret = text->cursorPosition();
  int start = 0;
  int end = 0;
  const QString shownLine = text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end);
  EXPECT_LE(shownLine.size(), kWindow + 1);
  const std::u16string_view model = m.Article.Text();
  EXPECT_EQ(FromQString(text->text(caret - 10, caret + 10)),
            model.substr(static_cast<size_t>(deep - 10), 20));
}

TEST_F(LongLineViewTest, TextWrittenByAnAssistiveToolIsTakenOnlyWhereTypingIs) {
  QAccessibleEditableTextInterface* editable =
      QAccessible::queryAccessibleInterface(article())->editableTextInterface();
  ASSERT_NE(editable, nullptr);
  const int32_t deep = lineAt + 10 * kWindow;
  Select(deep, 0);
  const int shown = article()->textCursor().position();
  ASSERT_TRUE(m.Article.Locked);
  editable->insertText(shown, "locked");
  QCoreApplication::processEvents();
  EXPECT_TRUE(SameText(m.Article.Text(), page));
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_LE(LongestBlock(), kWindow);
  EXPECT_EQ(article()->document()->toPlainText().indexOf("locked"), -1);
  EditingOn();
  Select(deep, 0);
  editable->insertText(article()->textCursor().position(), "x");
  QCoreApplication::processEvents();
  const size_t at = static_cast<size_t>(deep);
  EXPECT_TRUE(SameText(m.Article.Text(), page.substr(0, at) + u"x" + page.substr(at)));
  EXPECT_EQ(s.docState, DocState::Changed);
}

}  // namespace
}  // namespace bextu
