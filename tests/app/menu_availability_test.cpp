/*
 * Checks which menu entries the main window enables, ticks and captions. Each test writes the
 * document, clip, search or net fields of the shared state, calls the click handler of a top menu
 * as a drop-down would, and then reads the menu arrays. Entry states are computed only in those
 * handlers, so a changed field shows after the next click and not before. The last test reads the
 * menu tree without any drop-down.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/startup.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "support/fake_platform.h"

namespace bextu {
namespace {

// Indexes of the enabled entries of a menu array, separators left out.
template <std::size_t N>
std::set<int> Enabled(const std::array<MenuItem, N>& items) {
  std::set<int> on;
  for (std::size_t i = 0; i < N; ++i) {
    // Separators are skipped whatever their Enabled flag says, so the expected sets need not list
    // them.
    if (items[i].Caption != u"-" && items[i].Enabled) on.insert(static_cast<int>(i));
  }
  return on;
}

// Turns a set into text for failure messages: {0, 8} gives "0 8 ", and an empty set gives nothing.
std::string Describe(const std::set<int>& indexes) {
  std::string out;
  for (int i : indexes) out += std::to_string(i) + " ";
  return out;
}

// The members depend on their order: the state is built on the platform, and w refers to a window
// inside the state. The defaults are set after all three exist.
class MenuTest : public ::testing::Test {
 protected:
  MenuTest() { SetDefaultSettings(s); }

  FakePlatform fake;
  AppState s{fake};
  FrmArticle& w = s.frmArticle;
};

struct FileCase {
  int16_t docState, clipCount, pageCount;
  std::set<int> enabled;
};

// The cases run one after another on the same window, so a state left over from the previous
// drop-down would show.
TEST_F(MenuTest, FileMenuFollowsDocumentClipsAndPages) {
  // Entries 0 and 8 are on in every row. Entries 2 and 4 need a document state other than 0, and
  // entry 1 needs state 2. Entry 3 needs a clip and entry 6 a page. So {0, 1, 2} gives {0, 3, 6,
  // 8}: clips and pages count even without a document state. The last row repeats the first to
  // show that everything goes off again.
  const FileCase cases[] = {
      {0, 0, 0, {0, 8}},
      {1, 0, 3, {0, 2, 4, 6, 8}},
      {2, 0, 3, {0, 1, 2, 4, 6, 8}},
      {2, 1, 3, {0, 1, 2, 3, 4, 6, 8}},
      {1, 2, 3, {0, 2, 3, 4, 6, 8}},
      {1, 0, 0, {0, 2, 4, 8}},
      {0, 1, 2, {0, 3, 6, 8}},
      {0, 0, 0, {0, 8}},
  };
  for (const FileCase& c : cases) {
    s.docState = static_cast<DocState>(c.docState);
    s.clipCount = c.clipCount;
    s.pageCount = c.pageCount;
    w.mnuFile_Click();
    EXPECT_EQ(Enabled(w.mnuFileArray), c.enabled)
        << "docState " << c.docState << " clips " << c.clipCount << " pages " << c.pageCount
        << ": got " << Describe(Enabled(w.mnuFileArray));
  }
}

struct FindCase {
  int16_t pageCount, displayMode;
  std::u16string findText;
  int16_t clipCount;
  std::set<int> enabled;
};

TEST_F(MenuTest, FindMenuFollowsPagesViewSearchTextAndClips) {
  // Without pages nothing is on, even with a search text and a clip, as in the third row. With
  // pages, 0, 4 and 9 are on; 1 and 2 also need a search text, 5 and 6 display mode 0, and 8 a
  // clip. So {5, 1, "x", 2} gives {0, 1, 2, 4, 8, 9}.
  const FindCase cases[] = {
      {0, 0, u"", 0, {}},
      {5, 0, u"x", 1, {0, 1, 2, 4, 5, 6, 8, 9}},
      {0, 0, u"abc", 1, {}},
      {5, 0, u"", 0, {0, 4, 5, 6, 9}},
      {5, 1, u"", 0, {0, 4, 9}},
      {5, 1, u"x", 2, {0, 1, 2, 4, 8, 9}},
      {1, 0, u"x", 0, {0, 1, 2, 4, 5, 6, 9}},
      {0, 1, u"", 0, {}},
  };
  for (const FindCase& c : cases) {
    s.pageCount = c.pageCount;
    s.displayMode = static_cast<DisplayMode>(c.displayMode);
    s.findText = c.findText;
    s.clipCount = c.clipCount;
    w.mnuFind_Click();
    EXPECT_EQ(Enabled(w.mnuFindArray), c.enabled)
        << "pages " << c.pageCount << " mode " << c.displayMode << " text '"
        << U16ToUtf8(c.findText) << "' clips " << c.clipCount << ": got "
        << Describe(Enabled(w.mnuFindArray));
  }
}

struct OptCase {
  int16_t pageCount, editEnabled;
  bool editMenu, onChecked, offChecked;
};

TEST_F(MenuTest, OptionsMenuOffersTheEditSwitchWithPagesAndChecksItsState) {
  // Entry 2 depends on the page count alone and the two ticks on editEnabled alone, where -1 is on
  // and 0 is off. The last row separates them: no pages, so the entry is off, yet the "on" tick is
  // set.
  const OptCase cases[] = {
      {0, 0, false, false, true},
      {4, -1, true, true, false},
      {4, 0, true, false, true},
      {0, -1, false, true, false},
  };
  for (const OptCase& c : cases) {
    s.pageCount = c.pageCount;
    s.editEnabled = c.editEnabled;
    w.mnuOpt_Click();
    EXPECT_EQ(w.mnuOptArray[2].Enabled, c.editMenu) << c.pageCount << " " << c.editEnabled;
    EXPECT_EQ(w.mnuOptChgMode[0].Checked, c.onChecked) << c.pageCount << " " << c.editEnabled;
    EXPECT_EQ(w.mnuOptChgMode[1].Checked, c.offChecked) << c.pageCount << " " << c.editEnabled;
  }
  // The last row had no pages, so entry 2 is missing from this set.
  EXPECT_EQ(Enabled(w.mnuOptArray), (std::set<int>{0, 4}));
}

TEST_F(MenuTest, StatesStayAsComputedUntilTheNextDropDown) {
  w.mnuFile_Click();
  w.mnuFind_Click();
  s.docState = DocState::Changed;
  s.pageCount = 3;
  s.clipCount = 1;
  // Built from a temporary: assigning the literal trips a false -Wrestrict of GCC 12 at -O2.
  s.findText = std::u16string(u"x");
  // The document now has changes and pages, but both menus still show what was computed for an
  // empty state.
  EXPECT_FALSE(w.mnuFileArray[1].Enabled);
  EXPECT_FALSE(w.mnuFindArray[0].Enabled);
  w.mnuFile_Click();
  EXPECT_TRUE(w.mnuFileArray[1].Enabled);
  // Only the File menu was dropped down again; one handler must not refresh the other's entries.
  EXPECT_FALSE(w.mnuFindArray[0].Enabled);
}

struct NetCase {
  int n;
  std::u16string name;
  std::u16string caption;
  bool enabled;
};

// A caption is an access key counted from 1, then the name with its first ampersand doubled: slot
// 1, "A&B", becomes "&2. A&&B". An empty name gives "(non)" and a disabled entry.
TEST_F(MenuTest, NetListIsBuiltFromTheNetTable) {
  s.nets.netName = {u"UNIX-MAIL", u"A&B", u"", u"X&Y&Z", u"&&"};
  s.currentNet = 0;
  w.mnuOpt_Click();
  const NetCase cases[] = {
      {0, u"UNIX-MAIL", u"&1. UNIX-MAIL", true},
      {1, u"A&B", u"&2. A&&B", true},
      {2, u"", u"&3. (non)", false},
      {3, u"X&Y&Z", u"&4. X&&Y&Z", true},
      {4, u"&&", u"&5. &&&", true},
  };
  for (const NetCase& c : cases) {
    // Both sides are converted to UTF-8 so that a failure prints readable text.
    EXPECT_EQ(U16ToUtf8(w.mnuOptModeArray[c.n].Caption), U16ToUtf8(c.caption)) << c.n;
    EXPECT_EQ(w.mnuOptModeArray[c.n].Enabled, c.enabled) << c.n;
    EXPECT_EQ(w.mnuOptModeArray[c.n].Checked, c.n == 0) << c.n;
  }
}

TEST_F(MenuTest, CurrentNetIsCheckedEvenWhenItsSlotIsEmpty) {
  s.nets.netName = {u"UNIX-MAIL", u"NIFTY", u"", u"", u""};
  s.currentNet = 1;
  w.mnuOpt_Click();
  // The first drop-down ticked slot 1, so this one must take that tick away as well as set the one
  // on slot 2.
  s.currentNet = 2;
  w.mnuOpt_Click();
  for (int n = 0; n < kNetCount; ++n) EXPECT_EQ(w.mnuOptModeArray[n].Checked, n == 2) << n;
  EXPECT_FALSE(w.mnuOptModeArray[2].Enabled);
  EXPECT_EQ(w.mnuOptModeArray[2].Caption, u"&3. (non)");
}

// Reads the menus as the window is built, before any handler has filled in the net names.
TEST_F(MenuTest, DesignMenuTreeHasAccessKeysAndTheEditShortcuts) {
  const char16_t* shortcuts[] = {u"Ctrl+E", u"", u"Ctrl+X", u"Ctrl+C", u"Ctrl+V", u"Ctrl+Y",
                                 u"",       u"", u"",       u"",       u""};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(w.mnuEditArray[i].Shortcut, shortcuts[i]) << i;
  // Every entry that is not a separator carries exactly one access key; nets are numbered later.
  auto check = [](const MenuItem& item) {
    if (item.Caption == u"-" || item.Caption == u"(non)") return;
    std::size_t amp = item.Caption.find(u'&');
    EXPECT_NE(amp, std::u16string::npos) << U16ToUtf8(item.Caption);
    // If no ampersand was found, amp + 1 wraps round to 0 and this search finds none either, so a
    // missing key is reported once.
    EXPECT_EQ(item.Caption.find(u'&', amp + 1), std::u16string::npos) << U16ToUtf8(item.Caption);
  };
  for (const MenuItem* top :
       {&w.mnuFile, &w.mnuEdit, &w.mnuFind, &w.mnuDisp, &w.mnuDispChg, &w.mnuOpt, &w.mnuHelp}) {
    check(*top);
  }
  for (const auto& item : w.mnuFileArray) check(item);
  for (const auto& item : w.mnuEditArray) check(item);
  for (const auto& item : w.mnuFindArray) check(item);
  for (const auto& item : w.mnuDispArray) check(item);
  for (const auto& item : w.mnuOptArray) check(item);
  for (const auto& item : w.mnuOptChgMode) check(item);
  for (const auto& item : w.mnuHelpArray) check(item);
  // The net entries are left out of the loops above because they get their access keys only when
  // the Options menu drops down.
  EXPECT_EQ(w.mnuOptModeArray[3].Caption, u"(non)");
  EXPECT_EQ(w.mnuFileArray[5].Caption, u"-");
  EXPECT_EQ(w.mnuFileArray[7].Caption, u"-");
  EXPECT_EQ(w.mnuFindArray[3].Caption, u"-");
  EXPECT_EQ(w.mnuFindArray[7].Caption, u"-");
  EXPECT_EQ(w.mnuHelpArray[1].Caption, u"-");
}

}  // namespace
}  // namespace bextu
