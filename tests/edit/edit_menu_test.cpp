/*
 * Drives the Edit menu through the form's own handlers: opening the menu sets which entries are
 * enabled, and choosing an entry runs its command. Text commands work on the selection in the
 * shown text box and leave the article as a pending edit, which reaches the stored page only with
 * `CommitEdit`. Article commands act on whole pages, and cut, paste and delete ask first.
 * Clipboard, message boxes and their answers come from the test platform, so each test can prepare
 * and inspect them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "edit/commit_edit.h"
#include "state/menu_entries.h"
#include "support/document_fixture.h"

namespace bextu {
namespace {

class EditMenuTest : public DocumentTest {
 protected:
  std::set<int> EnabledEntries() {
    std::set<int> on;
    for (int i = 0; i < static_cast<int>(w.mnuEditArray.size()); ++i) {
      // Separator lines are left out whatever their state, so the sets hold only entries that can
      // be chosen.
      if (w.mnuEditArray[i].Caption != u"-" && w.mnuEditArray[i].Enabled) on.insert(i);
    }
    return on;
  }

  // Switches editing on and shows the page at `position` unchanged.
  void StartEditing(int position) {
    w.mnuOptChgMode_Click(0);
    Show(position);
    // Resets the state so that tests can tell a command that changed the document from one that
    // did not.
    s.docState = DocState::Loaded;
  }

  void Select(TextBox& box, int start, int length) {
    box.SelStart = start;
    box.SelLength = length;
  }

  // Refers to the form inside the base fixture's state, which exists by then because the base is
  // constructed first.
  FrmArticle& w = s.frmArticle;
};

struct AvailabilityCase {
  const char* name;
  int pages;
  // The states are plain numbers here and are cast when applied. As the rows use them, `docState`
  // 0 is no document, `editEnabled` -1 is on and 0 off, and `displayMode` 1 is the header list.
  int16_t docState;
  int16_t editEnabled;
  int16_t displayMode;
  bool articleSelection;
  bool titleSelection;
  bool clipboardText;
  std::set<int> enabled;
};

// The cases run one after another on one window, so a state left from the last drop-down shows.
TEST_F(EditMenuTest, AvailabilityFollowsTheSevenRules) {
  // The rows can be read as additions. With editing on, a selection adds 2, 3 and 5, and clipboard
  // text adds 4 and 9; with both, all five appear. With editing off, a selection adds only 3. In
  // the header list only 3 remains, and it follows the title box: a selection in the article box
  // alone enables nothing.
  const AvailabilityCase cases[] = {
      {"no document", 0, 0, 0, 0, false, false, true, {}},
      {"loaded, edit off", 3, 1, 0, 0, false, false, false, {0, 8}},
      {"edit off with a selection and text", 3, 1, 0, 0, true, false, true, {0, 3, 8}},
      {"edit on, nothing selected", 3, 1, -1, 0, false, false, true, {0, 4, 7, 8, 9, 10}},
      {"edit on, selection, empty clipboard",
       3,
       2,
       -1,
       0,
       true,
       false,
       false,
       {0, 2, 3, 5, 7, 8, 10}},
      {"edit on, selection and text", 3, 2, -1, 0, true, false, true, {0, 2, 3, 4, 5, 7, 8, 9, 10}},
      {"every page deleted", 0, 2, -1, 0, false, false, true, {9}},
      {"every page deleted, empty clipboard", 0, 2, -1, 0, false, false, false, {}},
      {"header list with a selection", 3, 1, -1, 1, true, true, true, {3}},
      {"header list without a selection", 3, 1, -1, 1, true, false, true, {}},
  };
  for (const AvailabilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fields are set directly and no article is loaded, so the entries must follow from these
    // values, the selections and the clipboard alone.
    s.pageCount = static_cast<int16_t>(c.pages);
    s.docState = static_cast<DocState>(c.docState);
    s.editEnabled = c.editEnabled;
    s.displayMode = static_cast<DisplayMode>(c.displayMode);
    Select(w.Article, 0, c.articleSelection ? 2 : 0);
    Select(w.txtTitle, 0, c.titleSelection ? 2 : 0);
    platform.clipboard.reset();
    if (c.clipboardText) platform.clipboard = u"text";
    w.mnuEdit_Click();
    EXPECT_EQ(EnabledEntries(), c.enabled);
  }
}

TEST_F(EditMenuTest, AnEntryKeepsItsStateUntilTheNextDropDown) {
  LoadArticles(2);
  w.mnuEdit_Click();
  EXPECT_FALSE(w.mnuEditArray[EditEntry::DeleteArticle].Enabled);
  // Switching editing on does not touch the entries; they are worked out when the menu drops down.
  // Until then a shortcut sees the earlier state.
  w.mnuOptChgMode_Click(0);
  EXPECT_FALSE(w.mnuEditArray[EditEntry::DeleteArticle].Enabled);
  w.mnuEdit_Click();
  EXPECT_TRUE(w.mnuEditArray[EditEntry::DeleteArticle].Enabled);
}

struct ReplyCase {
  const char* name;
  std::u16string quoteMark;
  std::u16string article;
  // `nullopt` means the clipboard ends up without text, not that it keeps its old one.
  std::optional<std::u16string> clipboard;
};

TEST_F(EditMenuTest, CopyForReplyQuotesEveryLine) {
  // Empty lines are quoted too, and each quoted line ends with CR LF even if the article's last
  // line does not: with an empty mark, `a\r\nb` becomes `a\r\nb\r\n`.
  const ReplyCase cases[] = {
      {"quote mark", u"> ", u"a\r\n\r\nb\r\n", u"> a\r\n> \r\n> b\r\n"},
      {"empty quote mark, no last line end", u"", u"a\r\nb", u"a\r\nb\r\n"},
      {"empty line alone", u">", u"\r\n", u">\r\n"},
      {"empty article", u"> ", u"", std::nullopt},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    s.settings.quoteMark = c.quoteMark;
    w.Article.SetText(c.article);
    // An old text shows that the command replaces the clipboard in every case, even for an empty
    // article, where it is only emptied.
    platform.clipboard = u"old";
    w.mnuEditArray_Click(EditEntry::CopyForReply);
    EXPECT_EQ(platform.clipboard, c.clipboard);
  }
}

TEST_F(EditMenuTest, CopyForReplyTakesAnEditNotYetWrittenBack) {
  LoadArticles(2);
  StartEditing(0);
  s.settings.quoteMark = u">";
  w.Article.UserEdit(u"new\r\n", 0, 0);
  w.mnuEditArray_Click(EditEntry::CopyForReply);
  EXPECT_EQ(platform.clipboard, u">new\r\n");
  // The quote is taken from the text box, and copying does not write the edit back: the stored
  // page still has the old text.
  EXPECT_EQ(TextAt(0), ArticleText(1));
}

TEST_F(EditMenuTest, CutMovesTheSelectionToTheClipboardAsAnEdit) {
  LoadArticles(2);
  StartEditing(0);
  Select(w.Article, 0, 6);  // "From 1"
  w.mnuEditArray_Click(EditEntry::Cut);
  EXPECT_EQ(platform.clipboard, u"From 1");
  // Only the six selected units go; the line end stays, so the article now begins with an empty
  // line.
  EXPECT_EQ(w.Article.Text(), u"\r\nbody 1\r\n");
  EXPECT_EQ(s.docState, DocState::Changed);
  EXPECT_EQ(s.pageEdited, PendingChange::Unwritten);
  CommitEdit(s);
  EXPECT_EQ(TextAt(0), u"\r\nbody 1\r\n");
}

TEST_F(EditMenuTest, CutWithoutASelectionOnlyEmptiesTheClipboard) {
  LoadArticles(1);
  StartEditing(0);
  platform.clipboard = u"old";
  w.mnuEditArray_Click(EditEntry::Cut);
  // The earlier text is lost even though nothing was selected, while the article stays as it was.
  EXPECT_EQ(platform.clipboard, std::nullopt);
  EXPECT_EQ(w.Article.Text(), ArticleText(1));
}

TEST_F(EditMenuTest, CopyCollapsesTheSelectionOfTheShownBox) {
  LoadArticles(1);
  // `From 1` and its line end take 8 units, so `body` starts at offset 8. After the copy the caret
  // stands at the start of the former selection.
  Select(w.Article, 8, 4);  // "body"
  w.mnuEditArray_Click(EditEntry::Copy);
  EXPECT_EQ(platform.clipboard, u"body");
  EXPECT_EQ(w.Article.SelStart, 8);
  EXPECT_EQ(w.Article.SelLength, 0);
  EXPECT_EQ(s.docState, DocState::Loaded);

  // Swaps the visible box, since visibility decides which selection is copied. Start 1 skips the
  // leading bullet, and the hidden article box must keep its selection of 4.
  w.Article.Visible = false;
  w.txtTitle.Visible = true;
  w.txtTitle.SetText(u"●Page No. 1\r\n");
  Select(w.Article, 0, 4);
  Select(w.txtTitle, 1, 4);
  w.mnuEditArray_Click(EditEntry::Copy);
  EXPECT_EQ(platform.clipboard, u"Page");
  EXPECT_EQ(w.Article.SelLength, 4);
}

TEST_F(EditMenuTest, PasteReplacesTheSelectionWithTheClipboardsLines) {
  LoadArticles(1);
  StartEditing(0);
  Select(w.Article, 8, 4);  // "body"
  platform.clipboard = u"x\ny\rz";
  w.mnuEditArray_Click(EditEntry::Paste);
  EXPECT_EQ(w.Article.Text(), u"From 1\r\nx\r\ny\r\nz 1\r\n");
  // The four selected units are replaced by `x\r\ny\r\nz`, which has 7 units once its line ends
  // are CR LF, so the caret lands behind it at 8 + 7 = 15.
  EXPECT_EQ(w.Article.SelStart, 15);
  EXPECT_EQ(s.pageEdited, PendingChange::Unwritten);
}

TEST_F(EditMenuTest, DeleteRemovesTheSelection) {
  LoadArticles(1);
  StartEditing(0);
  platform.clipboard = u"kept";
  // Selects just the CR LF after `From 1`, so deleting it joins the two lines. Unlike a cut, this
  // leaves the clipboard alone.
  Select(w.Article, 6, 2);
  w.mnuEditArray_Click(EditEntry::Delete);
  EXPECT_EQ(w.Article.Text(), u"From 1body 1\r\n");
  EXPECT_EQ(platform.clipboard, u"kept");
}

// A shortcut acts with the state of the last drop-down; the text commands still leave a text
// that the user cannot edit as it is.
TEST_F(EditMenuTest, TextCommandsLeaveALockedArticleAlone) {
  LoadArticles(1);
  platform.clipboard = u"x";
  Select(w.Article, 0, 4);
  // Editing was never switched on, so the article is locked. Cut must then leave the clipboard
  // alone as well, although with editing on it empties the clipboard even without a selection.
  for (int16_t entry : {EditEntry::Cut, EditEntry::Paste, EditEntry::Delete}) {
    w.mnuEditArray_Click(entry);
  }
  EXPECT_EQ(w.Article.Text(), ArticleText(1));
  EXPECT_EQ(platform.clipboard, u"x");
  EXPECT_EQ(s.docState, DocState::Loaded);
}

TEST_F(EditMenuTest, ArticleCopyPutsTheWholeArticleOnTheClipboard) {
  LoadArticles(2);
  // Works with editing off, since it changes neither the pages nor the document state.
  w.mnuEditArray_Click(EditEntry::CopyArticle);
  EXPECT_EQ(platform.clipboard, ArticleText(1));
  EXPECT_EQ(s.pageCount, 2);
  EXPECT_EQ(s.docState, DocState::Loaded);
}

TEST_F(EditMenuTest, ArticleCutConfirmsThenMovesTheArticle) {
  LoadArticles(3);
  StartEditing(1);
  SetMark(1, ClipMark::Clipped);
  // No answer is queued, and the cut goes ahead after its question. Article 3 then moves up to
  // position 1 and is shown, and the clip count drops with the removed page.
  w.mnuEditArray_Click(EditEntry::CutArticle);
  ASSERT_EQ(platform.messages.size(), 1u);
  const ShownMessage& m = platform.messages[0];
  EXPECT_EQ(m.text, u"現在表示しているアーティクルをクリップボードに切り取ります。");
  EXPECT_EQ(m.buttons, Buttons::OkCancel);
  EXPECT_EQ(m.icon, Icon::None);
  EXPECT_EQ(m.title, u"bexTU");
  EXPECT_EQ(platform.clipboard, ArticleText(2));
  EXPECT_EQ(s.pageCount, 2);
  EXPECT_EQ(TextAt(1), ArticleText(3));
  EXPECT_EQ(w.Article.Text(), ArticleText(3));
  EXPECT_EQ(s.clipCount, 0);
  EXPECT_EQ(s.docState, DocState::Changed);
}

TEST_F(EditMenuTest, CancelInAConfirmationChangesNothing) {
  LoadArticles(2);
  StartEditing(0);
  for (int16_t entry : {EditEntry::CutArticle, EditEntry::PasteArticle, EditEntry::DeleteArticle}) {
    platform.clipboard = u"From x\r\n";
    // One answer is queued for each command. The final count of three messages proves that every
    // command did ask, so the unchanged state comes from the cancel.
    platform.answers.push_back(Answer::Cancel);
    w.mnuEditArray_Click(entry);
    EXPECT_EQ(platform.clipboard, u"From x\r\n");
    EXPECT_EQ(s.pageCount, 2);
    EXPECT_EQ(w.Article.Text(), ArticleText(1));
    EXPECT_EQ(s.docState, DocState::Loaded);
  }
  EXPECT_EQ(platform.messages.size(), 3u);
}

TEST_F(EditMenuTest, ArticlePasteConfirmsThenPagesTheClipboard) {
  LoadArticles(2);
  StartEditing(0);
  platform.clipboard = u"From x\r\ny";
  w.mnuEditArray_Click(EditEntry::PasteArticle);
  EXPECT_EQ(platform.LastMessage(), u"クリップボードの内容をアーティクルとして貼り付けます。");
  EXPECT_EQ(s.pageCount, 3);
  // The pasted text is paged like a log, so its last line gains the missing CR LF; the new page
  // follows the current one and is shown.
  EXPECT_EQ(TextAt(1), u"From x\r\ny\r\n");
  EXPECT_EQ(s.currentPage, 1);
  EXPECT_EQ(s.docState, DocState::Changed);
}

TEST_F(EditMenuTest, ArticlePasteWithoutClipboardTextAsksNothing) {
  LoadArticles(1);
  StartEditing(0);
  // Without clipboard text there is nothing to confirm, so the command ends before its question.
  w.mnuEditArray_Click(EditEntry::PasteArticle);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(s.pageCount, 1);
}

TEST_F(EditMenuTest, ArticleDeleteOfTheOnlyPageLeavesAnEmptyDocument) {
  LoadArticles(1);
  StartEditing(0);
  w.mnuEditArray_Click(EditEntry::DeleteArticle);
  EXPECT_EQ(platform.LastMessage(), u"現在表示しているアーティクルを削除します。");
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_EQ(w.Article.Text(), u"");
  EXPECT_EQ(w.lblPageInfo.Caption, u"0/0");
  // An emptied document is still a changed one, not the same as having no document.
  EXPECT_EQ(s.docState, DocState::Changed);
}

}  // namespace
}  // namespace bextu
