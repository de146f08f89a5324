/*
 * Runs the File menu commands from the click to their effect on disk and document. Each test
 * queues the file dialog's answer, chooses an entry, then checks the dialog request, the files in
 * the log folder and the document's state, name and caption. The commands differ in what they do
 * with the chosen path: opening replaces the document, saving may rename it, and reading in or
 * appending clipped pages keeps its name. Dropped files, printing, errors and program exit go
 * through the same form.
 */
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "files_fixture.h"
#include "print/frm_print.h"
#include "state/frm_read_log.h"
#include "state/menu_entries.h"

namespace bextu {
namespace {

class FileMenuTest : public FilesTest {
 protected:
  FileMenuTest() { s.frmArticle.Form_Load(); }

  // Chooses the File menu entry `index`, the dialog answering with `chosen` (nullopt: cancel).
  void Choose(int16_t index, std::optional<std::u16string> chosen) {
    // The answer has to be queued before the click, because the whole command, dialog included,
    // runs inside that call.
    platform.fileDialogResults.push_back(std::move(chosen));
    s.frmArticle.mnuFileArray_Click(index);
  }
  // Gives the latest request, so at least one dialog must have been shown before.
  const FileDialogRequest& Request() const { return platform.fileDialogRequests.back(); }
  CommonDialog& Dialog() { return s.frmArticle.CommonDialog1; }
};

struct DialogCase {
  int16_t index;
  bool save;
  std::u16string title;
  // Saving under a new name is the one row with an overwrite prompt, and its flag value is 2
  // higher than that of the others.
  int32_t flags;
  bool overwritePrompt;
};

// Each command's dialog: kind, title, flags, the empty preset; a cancel changes nothing and the
// caption is refreshed all the same.
TEST_F(FileMenuTest, EachCommandAsksThroughItsDialogAndACancelChangesNothing) {
  const DialogCase cases[] = {
      {FileEntry::Open, false, u"bexTU:ファイルオープン", 2621444, false},
      {FileEntry::SaveAs, true, u"bexTU:新規保存", 2621446, true},
      {FileEntry::SaveClipped, true, u"bexTU:ｸﾘｯﾌﾟﾍﾟｰｼﾞ保存", 2621444, false},
      {FileEntry::ReadInto, false, u"bexTU:ファイル読み込み", 2621444, false},
  };
  Open("a.log", Mailbox(1, 3));
  Clip(1);
  s.docState = DocState::Changed;
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.index);
    // Gives the plain save a name to preset. The commands in this table must ignore it and open
    // their dialogs with an empty file name.
    s.splitName = u"a.log";
    // A wrong caption makes the refresh visible, since otherwise a command that skips it after a
    // cancel would pass.
    s.frmArticle.Caption = u"stale";
    Choose(c.index, std::nullopt);
    EXPECT_EQ(Request().save, c.save);
    EXPECT_EQ(Request().title, c.title);
    EXPECT_EQ(Request().fileName, u"");
    EXPECT_EQ(Request().confirmOverwrite, c.overwritePrompt);
    EXPECT_EQ(Dialog().Flags, c.flags);
    EXPECT_EQ(s.pageCount, 3);
    EXPECT_EQ(s.docState, DocState::Changed);
    EXPECT_EQ(s.docName, u"a.log");
    EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL [a.log]");
  }
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(platform.modalForms.empty());
  // No file may appear in the folder, not even an empty one created before the cancel was noticed.
  EXPECT_EQ(Names(), std::set<std::string>{"a.log"});
}

TEST_F(FileMenuTest, TheDefaultLogFolderSetsTheDialogsFolderAndFilter) {
  Choose(FileEntry::Open, std::nullopt);
  EXPECT_EQ(Request().initDir, u"");
  EXPECT_TRUE(Request().filters.empty());

  s.settings.defaultLogDir = logs.folder();
  s.settings.logFilePattern = u"*.txt";
  Choose(FileEntry::Open, std::nullopt);
  EXPECT_EQ(Request().initDir, logs.folder());
  EXPECT_EQ(Dialog().Filter, u"Log Files(*.txt)|*.txt|All Files(*.*)|*.*");
  using Filters = std::vector<std::pair<std::u16string, std::u16string>>;
  // The filter string is cut at each `|` into pairs of description and pattern, here two pairs
  // from four parts.
  EXPECT_EQ(Request().filters,
            (Filters{{u"Log Files(*.txt)", u"*.txt"}, {u"All Files(*.*)", u"*.*"}}));

  // Without a default folder the dialog keeps what the last command set.
  s.settings.defaultLogDir.clear();
  Choose(FileEntry::ReadInto, std::nullopt);
  EXPECT_EQ(Request().initDir, logs.folder());
  EXPECT_EQ(Request().filters.size(), 2u);
}

// Open discards a changed document without a question and pages the chosen log.
TEST_F(FileMenuTest, OpenPagesTheChosenLogThroughThePagingDialog) {
  Open("a.log", Mailbox(1, 3));
  s.docState = DocState::Changed;
  logs.Write("b.log", Mailbox(11, 2));
  Choose(FileEntry::Open, Path("b.log"));
  ASSERT_EQ(platform.modalForms.size(), 1u);
  // The paging dialog is shown once and must be released when the command is done.
  EXPECT_FALSE(s.frmReadLog);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(s.pageCount, 2);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.docDir, logs.folder());
  EXPECT_EQ(s.docName, u"b.log");
  EXPECT_EQ(s.frmArticle.Article.Text(), u"From 11\r\nbody 11\r\n");
  EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL [b.log]");
}

// A drop opens the first file exactly as Open opens the file chosen in its dialog: no dialog, the
// document discarded without a question, the caption refreshed; a drop of nothing does nothing.
TEST_F(FileMenuTest, DroppedFilesOpenTheFirstAsOpenDoes) {
  Open("a.log", Mailbox(1, 3));
  s.docState = DocState::Changed;
  logs.Write("b.log", Mailbox(11, 2));
  logs.Write("c.log", Mailbox(21, 4));
  // Only the first path counts: the document gets the 2 pages of `b.log`, not the 4 of `c.log`.
  s.frmArticle.Form_DropFiles({Path("b.log"), Path("c.log")});
  EXPECT_TRUE(platform.fileDialogRequests.empty());
  ASSERT_EQ(platform.modalForms.size(), 1u);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(s.pageCount, 2);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.docName, u"b.log");
  EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL [b.log]");

  s.frmArticle.Form_DropFiles({});
  EXPECT_EQ(s.docName, u"b.log");
  EXPECT_EQ(platform.modalForms.size(), 1u);

  // A drop that cannot be read still discards the open document, just as a failed open does.
  s.frmArticle.Form_DropFiles({Path("gone.log")});
  EXPECT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_EQ(s.docState, DocState::None);
}

TEST_F(FileMenuTest, AFailedOpenLeavesNoDocument) {
  Open("a.log", Mailbox(1, 3));
  Choose(FileEntry::Open, Path("gone.log"));
  EXPECT_EQ(platform.messages.size(), 1u);
  // The old document is gone before the new file is known to be readable, so a failure leaves no
  // pages. The name is already that of the missing file.
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_EQ(s.docState, DocState::None);
  EXPECT_EQ(s.docName, u"gone.log");
}

// Overwrite save is preset with the document's name and writes into the document's folder under
// the name chosen, whatever folder was chosen.
TEST_F(FileMenuTest, SaveWritesIntoTheDocumentsFolderUnderTheChosenName) {
  Open("a.log", Mailbox(1, 2));
  s.docState = DocState::Changed;
  // Only `b.log` is taken from this path; the file is written to the folder of `a.log`.
  Choose(FileEntry::Save, u"/elsewhere/b.log");
  EXPECT_EQ(Request().title, u"bexTU:保存");
  EXPECT_EQ(Request().fileName, u"a.log");
  EXPECT_FALSE(Request().confirmOverwrite);
  EXPECT_EQ(Dialog().Flags, 2621444);
  EXPECT_EQ(Bytes("b.log"), Mailbox(1, 2));
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.docName, u"a.log");
  // The document keeps its own name, while the name just used is remembered apart from it and
  // becomes the preset of the next save dialog.
  EXPECT_EQ(s.splitName, u"b.log");

  s.docState = DocState::Changed;
  Choose(FileEntry::Save, std::nullopt);
  EXPECT_EQ(Request().fileName, u"b.log");
  EXPECT_EQ(s.docState, DocState::Changed);
}

TEST_F(FileMenuTest, AFailedSaveKeepsTheDocumentChanged) {
  Open("a.log", Mailbox(1, 2));
  s.docState = DocState::Changed;
  // A folder with the chosen name makes the write fail, which tests the error path without
  // depending on file permissions.
  std::filesystem::create_directory(FsPath("dir.log"));
  Choose(FileEntry::Save, Path("dir.log"));
  EXPECT_EQ(platform.LastMessage(), Path("dir.log") + u"の保存に失敗しました。");
  EXPECT_EQ(s.docState, DocState::Changed);
  Choose(FileEntry::SaveAs, Path("dir.log"));
  EXPECT_EQ(s.docState, DocState::Changed);
  // The document takes the new name only after a successful save.
  EXPECT_EQ(s.docName, u"a.log");
}

TEST_F(FileMenuTest, SaveAsNamesTheDocumentAfterTheNewFile) {
  Open("a.log", Mailbox(1, 2));
  s.docState = DocState::Changed;
  std::filesystem::create_directory(FsPath("sub"));
  Choose(FileEntry::SaveAs, Path("sub/b.log"));
  EXPECT_EQ(ReadFileBytes(FsPath("sub/b.log")), Mailbox(1, 2));
  // Unlike the plain save, this one follows the chosen folder: later saves go to `sub/`, because
  // the document's folder has changed with its name.
  EXPECT_EQ(s.docDir, Path("sub/"));
  EXPECT_EQ(s.docName, u"b.log");
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL [b.log]");
}

TEST_F(FileMenuTest, AppendClippedPagesChangesNoDocumentState) {
  Open("a.log", Mailbox(1, 3));
  Clip(2);
  Choose(FileEntry::SaveClipped, Path("clips.log"));
  // Position 2 holds the third article, so the new file must contain article 3 alone.
  EXPECT_EQ(Bytes("clips.log"), Mailbox(3, 1));
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.docName, u"a.log");
}

TEST_F(FileMenuTest, ReadIntoMarksTheDocumentChangedOrLeavesItAsItWas) {
  Open("a.log", Mailbox(1, 3));
  logs.Write("more.log", Mailbox(11, 1));
  // A failed read keeps the state that was there before. It is tried once on a loaded and once on
  // a changed document, so resetting to either fixed state would be noticed.
  Choose(FileEntry::ReadInto, Path("gone.log"));
  EXPECT_EQ(s.pageCount, 3);
  EXPECT_EQ(s.docState, DocState::Loaded);
  Choose(FileEntry::ReadInto, Path("more.log"));
  EXPECT_EQ(s.pageCount, 4);
  EXPECT_EQ(s.docState, DocState::Changed);
  Choose(FileEntry::ReadInto, Path("gone.log"));
  EXPECT_EQ(s.pageCount, 4);
  EXPECT_EQ(s.docState, DocState::Changed);
  EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL [a.log]");
}

TEST_F(FileMenuTest, PrintWritesBackAPendingEditThenShowsThePrintDialog) {
  Open("a.log", Mailbox(1, 2));
  s.editEnabled = -1;
  // With editing on, setting the box text counts as an edit and is pending when the command
  // starts.
  s.frmArticle.Article.SetText(u"From 1\r\nedited\r\n");
  // Runs at the moment the dialog opens, so it proves that the edit was stored before and not
  // after it.
  platform.onShowModal = [&](Form& form) {
    EXPECT_NE(dynamic_cast<FrmPrint*>(&form), nullptr);
    EXPECT_EQ(TextAt(0), u"From 1\r\nedited\r\n");
    EXPECT_EQ(s.pageEdited, PendingChange::None);
  };
  s.frmArticle.mnuFileArray_Click(FileEntry::Print);
  // Also shows that the checks inside the handler ran at all. Nothing may have been printed merely
  // by opening the dialog.
  EXPECT_EQ(platform.modalForms.size(), 1u);
  EXPECT_TRUE(platform.fileDialogRequests.empty());
  EXPECT_TRUE(platform.printerCalls.empty());
}

// An error raised inside a command ends it without a message; the caption is still refreshed.
TEST_F(FileMenuTest, AnErrorInsideACommandEndsItSilently) {
  logs.Write("b.log", Mailbox(1, 1));
  // The error comes from the middle of opening, after the file was chosen but before it was paged,
  // so the caption ends without a document name.
  platform.onShowModal = [](Form&) { throw std::runtime_error("dialog"); };
  s.frmArticle.Caption = u"stale";
  EXPECT_NO_THROW(Choose(FileEntry::Open, Path("b.log")));
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL");
}

TEST_F(FileMenuTest, ExitEndsTheProgram) {
  // The exception that ends the program must pass through the command, although other errors
  // raised inside a command are swallowed there.
  EXPECT_THROW(s.frmArticle.mnuFileArray_Click(FileEntry::Exit), ProgramEnd);
  EXPECT_EQ(platform.endCount, 1);
}

}  // namespace
}  // namespace bextu
