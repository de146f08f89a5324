/*
 * Drives a real mail.log in a temporary folder through paging, following, growth and saving, then
 * compares the pages, the caption, the messages and the file's bytes. Open pages the log,
 * OpenAndFollow also clicks the menu entry, and Append changes the disk alone. The document takes
 * appended bytes when Wake runs the watch callback, or when following is ended or the log is saved
 * over. The state s and the platform keep their contents within a test, so a loop over cases has
 * to close the document and clear the messages itself.
 */
#include "navigation/log_following.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "edit/commit_edit.h"
#include "files/file_commands.h"
#include "paging/document.h"
#include "paging/log_follow.h"
#include "paging/page_store.h"
#include "platform/cp932.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/menu_entries.h"
#include "support/document_fixture.h"
#include "support/file_checks.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

class LogFollowingTest : public DocumentTest {
 protected:
  // The same file in two forms: this path goes to the standard library, while LogName is the
  // UTF-16 name that dialogs, messages and the watch carry.
  std::filesystem::path LogPath() const { return temp.path() / "mail.log"; }
  std::u16string LogName() const { return temp.folder() + u"mail.log"; }

  void Append(std::string_view bytes) const {
    // Binary mode keeps "\r\n" as the two bytes given. The stream closes on return, so the bytes
    // are in the file before a following Wake reads it.
    std::ofstream out(LogPath(), std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Pages `bytes` as the log mail.log, as the Open command does.
  void Open(const std::string& bytes) {
    temp.Write("mail.log", bytes);
    s.pendingDir = s.docDir = temp.folder();
    s.pendingName = s.docName = u"mail.log";
    // A fatal assertion in a helper leaves only the helper, so the calling test would still run on
    // after a failure here.
    ASSERT_EQ(PageLogFile(s, s.docDir, s.docName), 0);
    s.docState = DocState::Loaded;
  }

  // Pages `bytes` as the log mail.log and follows it by the menu.
  void OpenAndFollow(const std::string& bytes) {
    Open(bytes);
    // The parent menu's handler runs before the entry's state is read, as it would when a user
    // opens the menu.
    s.frmArticle.mnuDisp_Click();
    ASSERT_TRUE(s.frmArticle.mnuDispFollow.Enabled);
    s.frmArticle.mnuDispFollow_Click();
    ASSERT_NE(s.follower, nullptr);
  }

  // The file watch wakes the document.
  void Wake() {
    // The callback exists only once something watches the file. The tests call it directly and
    // check the result straight afterwards, so they wait for no real file event.
    ASSERT_TRUE(platform.watchWake);
    platform.watchWake();
  }
};

TEST_F(LogFollowingTest, TheMenuEntryFollowsWithTheCaptionsMarkAndStops) {
  s.frmArticle.mnuDisp_Click();
  EXPECT_FALSE(s.frmArticle.mnuDispFollow.Enabled);
  EXPECT_EQ(s.frmArticle.mnuDispFollow.Caption, u"ﾌｧｲﾙの末尾を追従(&F)");
  OpenAndFollow("From a\r\none\r\n");
  EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL [mail.log] (追従中)");
  EXPECT_EQ(platform.watchedPath, LogName());
  s.frmArticle.mnuDisp_Click();
  EXPECT_TRUE(s.frmArticle.mnuDispFollow.Checked);

  // Ending it takes the last line without its end too, as a read of the log now would.
  Append("two\r\nhalf");
  // No Wake comes between the append and this click, so ending the following has to read both new
  // lines itself. The unfinished "half" gets a line end in the page although the file has none.
  s.frmArticle.mnuDispFollow_Click();
  EXPECT_EQ(s.follower, nullptr);
  EXPECT_TRUE(platform.watchedPath.empty());
  EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL [mail.log]");
  EXPECT_EQ(TextAt(0), u"From a\r\none\r\ntwo\r\nhalf\r\n");
  EXPECT_EQ(s.docRead, IdentityAt(LogPath()));
  s.frmArticle.mnuDisp_Click();
  EXPECT_FALSE(s.frmArticle.mnuDispFollow.Checked);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(LogFollowingTest, NewLinesShowOnTheLastPageAndOnlyCountElsewhere) {
  OpenAndFollow("From a\r\none\r\n");
  Append("two\r\n");
  Wake();
  EXPECT_EQ(s.frmArticle.Article.Text(), u"From a\r\none\r\ntwo\r\n");
  EXPECT_EQ(s.docState, DocState::Loaded);  // following never counts as a change
  EXPECT_EQ(s.docRead, IdentityAt(LogPath()));

  Append("From b\r\nthree\r\n");
  // The line beginning "From " opens a second page, so the page on show is no longer the last. Its
  // text stays as it was and only the total moves, from "1/1" to "1/2".
  Wake();
  EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, u"1/2");
  EXPECT_EQ(s.frmArticle.Article.Text(), u"From a\r\none\r\ntwo\r\n");
  // Position 1 is now the last page, so the next line must appear in the box at once.
  Show(1);
  Append("four\r\n");
  Wake();
  EXPECT_EQ(s.frmArticle.Article.Text(), u"From b\r\nthree\r\nfour\r\n");
  Show(0);
  Append("From c\r\n");
  Wake();
  EXPECT_EQ(s.frmArticle.Article.Text(), u"From a\r\none\r\ntwo\r\n");
  EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, u"1/3");
  EXPECT_EQ(s.docState, DocState::Loaded);
  ExpectSettled();
}

TEST_F(LogFollowingTest, TheReadingPlaceStaysAndTheEndStaysAtTheEnd) {
  OpenAndFollow("From a\r\none\r\n");
  TextBox& article = s.frmArticle.Article;
  // A caret inside the text marks a reading place, which growth below it must leave alone.
  article.SelStart = 3;
  Append("two\r\n");
  Wake();
  EXPECT_EQ(article.SelStart, 3);
  // With the caret at the end, 18 units in, the 7 units of "three\r\n" must carry it along to 25.
  article.SelStart = static_cast<int32_t>(article.Text().size());
  Append("three\r\n");
  Wake();
  EXPECT_EQ(article.Text(), u"From a\r\none\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(article.SelStart, static_cast<int32_t>(article.Text().size()));
}

TEST_F(LogFollowingTest, AnEditOfTheLastPageHoldsTheLinesBackUntilWrittenBack) {
  s.settings.defaultEditMode = -1;
  CloseDocument(s);
  OpenAndFollow("From a\r\none\r\n");
  s.frmArticle.Article.SetText(u"From a\r\nedited\r\n");
  // Confirms that the new box text counts as an edit the store does not have yet. Without that,
  // the wake below would simply add the line.
  ASSERT_EQ(s.pageEdited, PendingChange::Unwritten);
  Append("two\r\n");
  Wake();
  EXPECT_EQ(s.frmArticle.Article.Text(), u"From a\r\nedited\r\n");
  EXPECT_EQ(TextAt(0), u"From a\r\none\r\n");
  // Once the edit is in the store the held line can go after it. The second wake finds "two"
  // although nothing more was appended, so holding back loses nothing.
  CommitEdit(s);
  Wake();
  EXPECT_EQ(TextAt(0), u"From a\r\nedited\r\ntwo\r\n");
  EXPECT_EQ(s.frmArticle.Article.Text(), u"From a\r\nedited\r\ntwo\r\n");
  // The change comes from the edit, since following by itself leaves the state at Loaded.
  EXPECT_EQ(s.docState, DocState::Changed);
}

TEST_F(LogFollowingTest, AClipOfTheLastPageIsKeptThroughItsGrowth) {
  OpenAndFollow("From a\r\none\r\n");
  // The clip is set as pending in the state alone. Growth rewrites the last page, and the mark
  // must reach the store with it, still counted once.
  s.shownClip = ClipMark::Clipped;
  s.clipChanged = PendingChange::Unwritten;
  s.clipCount = 1;
  Append("two\r\n");
  Wake();
  EXPECT_EQ(MarkAt(0), ClipMark::Clipped);
  EXPECT_EQ(s.shownClip, ClipMark::Clipped);
  EXPECT_EQ(s.clipCount, 1);
}

TEST_F(LogFollowingTest, ACutShortReplacedOrDeletedLogEndsFollowingWithItsMessage) {
  struct Case {
    const char* change;
    std::u16string message;
  };
  // Each message begins with the log's full name, so only the part after the name is kept here.
  const std::vector<Case> cases = {
      {"truncate", u"が短くなったか書き換えられたため、追従を終了しました。"},
      {"rotate", u"が移動されたか別のファイルに置き換えられたため、追従を終了しました。"},
      {"recreate", u"が削除されたため、追従を終了しました。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // The previous case left its pages and message behind; both must go for the count of one
    // message to hold.
    CloseDocument(s);
    platform.messages.clear();
    OpenAndFollow("From a\r\none\r\nFrom b\r\ntwo\r\n");
    const std::string change = c.change;
    if (change == "truncate") {
      // The file itself stays, now shorter than what was already followed.
      std::filesystem::resize_file(LogPath(), 0);
    } else if (change == "rotate") {
      // The followed file lives on under another name, which is why this case reports a move or
      // replacement and the last one a deletion.
      std::filesystem::rename(LogPath(), temp.path() / "mail.log.1");
      temp.Write("mail.log", "");
    } else {
      // Deleted and made again at the same size.
      std::filesystem::remove(LogPath());
      // Name, size and contents all match the followed log, so none of these can reveal the
      // change.
      temp.Write("mail.log", "From a\r\none\r\nFrom b\r\ntwo\r\n");
    }
    Wake();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, LogName() + c.message);
    EXPECT_EQ(platform.messages[0].title, u"bexTU:メッセージ");
    EXPECT_EQ(s.follower, nullptr);
    EXPECT_TRUE(platform.watchedPath.empty());
    EXPECT_EQ(s.frmArticle.Caption, u"bexTU:UNIX-MAIL [mail.log]");
    // Ending the following keeps the pages already read, even where the file is now empty.
    EXPECT_EQ(s.pageCount, 2);
    // Only the rotate case makes this file; removing a missing path returns false and throws
    // nothing.
    std::filesystem::remove(temp.path() / "mail.log.1");
  }
}

TEST_F(LogFollowingTest, ThePageLimitEndsFollowingWithItsMessage) {
  std::string log;
  // Pages 0 to 4999 fill the limit exactly, so the log can still be followed and the next "From "
  // line is the first that does not fit.
  for (int k = 0; k < 5000; ++k) log += "From " + std::to_string(k) + "\r\n";
  OpenAndFollow(log);
  Append("From 5000\r\n");
  Wake();
  EXPECT_EQ(platform.LastMessage(),
            LogName() + u"のページ数が上限の5000に達したため、追従を終了しました。");
  EXPECT_EQ(s.pageCount, 5000);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(s.follower, nullptr);
}

TEST_F(LogFollowingTest, ASaveOverTheFollowedLogAsksOnceAndTakesEveryLineFirst) {
  OpenAndFollow("From a\r\none\r\n");
  Append("two\r\nhalf");
  // Set by hand, with no edit behind it, so the saved bytes can be compared with the log's own
  // lines.
  s.docState = DocState::Changed;
  // Cancel: nothing is written and following goes on.
  platform.answers = {Answer::Cancel};
  // Choosing the log's own name turns the save into an overwrite of the followed file.
  platform.fileDialogResults = {LogName()};
  RunFileCommand(s, FileEntry::Save);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text,
            LogName() +
                u"は追従中です。上書きすると、書き込み中のプログラムはこの後バックアップ"
                u"ファイルに書き続け、追従は終了します。上書きしますか？");
  EXPECT_EQ(platform.messages[0].buttons, Buttons::OkCancel);
  EXPECT_NE(s.follower, nullptr);
  // The file still ends in "half" without a line end, which shows that cancelling wrote nothing.
  EXPECT_EQ(ReadFileBytes(LogPath()), "From a\r\none\r\ntwo\r\nhalf");

  // OK: one question, though the log changed since the last check, and the whole log is saved.
  platform.messages.clear();
  platform.fileDialogResults = {LogName()};
  RunFileCommand(s, FileEntry::Save);
  // The appended lines were never taken by a wake, yet that must not raise a second question about
  // a changed file.
  EXPECT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(s.follower, nullptr);
  // Both "two" and "half" are in the saved log, so the save read the rest of the file before
  // replacing it.
  EXPECT_EQ(ReadFileBytes(LogPath()), "From a\r\none\r\ntwo\r\nhalf\r\n");
}

TEST_F(LogFollowingTest, AnAsciiLogIsFollowedAsReadAndTakesTheEncodingItShowsLater) {
  std::string log;
  for (int k = 0; k < 1000; ++k) {
    log += "From " + std::to_string(k) + "\r\n" + std::string(4000, 'a' + k % 26) + "\r\n";
  }
  Open(log);
  // The log is about 4 MB, so a second look through it would far exceed the quarter, about 1 MB,
  // allowed below. The slack leaves room for small reads.
  const int64_t before = BytesReadByProcess();
  s.frmArticle.mnuDispFollow_Click();
  ASSERT_NE(s.follower, nullptr);
  EXPECT_LT(BytesReadByProcess() - before, static_cast<int64_t>(log.size()) / 4)
      << "the read said the log was ASCII: following looks at it no second time";
  Append("From z\r\n\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\n");
  Wake();
  // An ASCII log fits either encoding, so the choice stays open until these first other bytes
  // arrive.
  EXPECT_EQ(PageStoreOf(s).Encoding(), TextEncoding::Utf8);
  EXPECT_EQ(TextAt(s.lastPage), u"From z\r\n日本語\r\n");
}

TEST_F(LogFollowingTest, FollowingAgainAfterItGrewLooksAtTheAsciiLogNoSecondTime) {
  std::string log;
  for (int k = 0; k < 1000; ++k) {
    log += "From " + std::to_string(k) + "\r\n" + std::string(4000, 'a' + k % 26) + "\r\n";
  }
  OpenAndFollow(log);
  Append("From y\r\nascii\r\nhalf");
  Wake();
  // The entry is a toggle: this click ends the following and the next one begins it again.
  s.frmArticle.mnuDispFollow_Click();
  ASSERT_EQ(s.follower, nullptr);
  // Counting starts after the end of the first following, so its reads do not enter the
  // measurement.
  const int64_t before = BytesReadByProcess();
  s.frmArticle.mnuDispFollow_Click();
  ASSERT_NE(s.follower, nullptr);
  EXPECT_LT(BytesReadByProcess() - before, static_cast<int64_t>(log.size()) / 4)
      << "following found the log ASCII up to its end: it looks at it no second time";
  // Still ASCII as far as followed: the first other bytes tell the encoding.
  Append("\r\nFrom z\r\n\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\n");
  Wake();
  EXPECT_EQ(PageStoreOf(s).Encoding(), TextEncoding::Utf8);
  EXPECT_EQ(TextAt(s.lastPage), u"From z\r\n日本語\r\n");
}

TEST_F(LogFollowingTest, ALogSavedSinceItsReadIsLookedAtForItsEncoding) {
  Open("From a\r\none\r\n");
  // The log read was ASCII; the one saved over it holds CP932 text.
  s.editEnabled = -1;
  s.frmArticle.Article.Locked = false;
  s.frmArticle.Article.UserEdit(u"From a\r\n日本語\r\n", 0, 0);
  CommitEdit(s);
  platform.fileDialogResults = {LogName()};
  RunFileCommand(s, FileEntry::Save);
  // The file now differs in encoding from the one read, so the earlier finding of ASCII no longer
  // describes it.
  ASSERT_EQ(ReadFileBytes(LogPath()), "From a\r\n\x93\xFA\x96\x7B\x8C\xEA\r\n");
  s.frmArticle.mnuDispFollow_Click();
  ASSERT_NE(s.follower, nullptr);
  Append("From b\r\n\xE6\x97\xA5\r\n");
  Wake();
  // The appended bytes are UTF-8, and relying on the old ASCII finding would let them choose Utf8.
  // The CP932 text already in the file must decide instead.
  EXPECT_EQ(PageStoreOf(s).Encoding(), TextEncoding::Cp932);
  EXPECT_EQ(TextAt(0), u"From a\r\n日本語\r\n");
}

TEST_F(LogFollowingTest, ALogReplacedBeforeFollowingBeganIsRefused) {
  temp.Write("mail.log", "From a\r\n");
  s.docDir = temp.folder();
  s.docName = u"mail.log";
  ASSERT_EQ(PageLogFile(s, s.docDir, s.docName), 0);
  s.docState = DocState::Loaded;
  std::filesystem::rename(LogPath(), temp.path() / "old.log");
  // The replacement has the same name and bytes as the log that was read, so comparing contents
  // would accept it. The refusal has to come from the file being another one.
  temp.Write("mail.log", "From a\r\n");
  s.frmArticle.mnuDispFollow_Click();
  EXPECT_EQ(s.follower, nullptr);
  EXPECT_EQ(platform.LastMessage(),
            LogName() + u"は読み込んだ後に置き換えられたため、追従できません。");
}

}  // namespace
}  // namespace bextu
