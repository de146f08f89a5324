/*
 * Runs whole print jobs against a fake platform and checks the printer calls, messages and yields
 * it records. A test loads pages, then Print opens the dialog through OpenPrintDialog; one modal
 * callback plays the user, and pressing OK brings up the progress window, whose activation runs
 * the job. The job takes range, margin and sheet choice from the dialog, yields before each page
 * so that Cancel can act, and finishes with End, or with Abort after a failed line. Printer calls
 * pile up from job to job, so loops that compare sent pages clear them first.
 */
#include "print/print_job.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "print/frm_print.h"
#include "print/frm_printing.h"
#include "support/document_fixture.h"

namespace bextu {
namespace {

using Sheets = std::vector<std::vector<std::u16string>>;

class PrintJobTest : public DocumentTest {
 protected:
  // These three values decide where a PDF goes: the log's folder and its name with the extension
  // replaced (net.log gives net.pdf), or else the folder of the ini file.
  PrintJobTest() {
    s.docDir = temp.folder();
    s.docName = u"net.log";
    s.iniPath = u"/settings/bexTU.ini";
  }

  // Opens the print dialog from the File menu; `choose` sets the dialog's controls, then OK is
  // pressed and the progress window runs the job.
  void Print(const std::function<void(FrmPrint&)>& choose) {
    // The callback serves both modal windows: the OK click inside the first branch shows the
    // progress window, which enters the callback again and takes the second branch. `choose` is
    // copied because the callback stays installed in the platform after Print returns.
    platform.onShowModal = [this, choose](Form& form) {
      if (auto* dialog = dynamic_cast<FrmPrint*>(&form)) {
        dialog->Form_Activate();
        choose(*dialog);
        dialog->cmdOKCAN_Click(OkCancel::Ok);
        // By the time the OK click returns, the job has run to its end and the dialog must have
        // hidden itself.
        EXPECT_FALSE(dialog->Visible);
      } else {
        ASSERT_NE(dynamic_cast<FrmPrinting*>(&form), nullptr);
        ASSERT_TRUE(form.Loaded);
        printingWindows++;
        // The pointer is set only around Form_Activate, which runs the whole job. Callbacks in
        // onDoEvents may use it because they are called from within the job; outside it the
        // pointer is null.
        printing = static_cast<FrmPrinting*>(&form);
        form.Form_Activate();
        printing = nullptr;
        EXPECT_FALSE(form.Visible) << "the job closes its window";
      }
    };
    // The callback has to be in place before this call, since the dialog is shown and answered
    // before it returns.
    OpenPrintDialog(s);
  }

  // Prints the range `first` to `last` as typed in the page boxes.
  void PrintRange(std::u16string first, std::u16string last, std::u16string margin = u"8") {
    // Uses print mode 0, the typed range. The page-break box is left as the dialog sets it, so
    // these jobs print without page breaks. The default margin of 8 puts the text at 700 with the
    // fake printer's usual character width.
    Print([&](FrmPrint& f) {
      SelectOption(f.optPrintMode, 0);
      f.optPrintMode_Click(0);
      f.txtPrintPage[0].UserEdit(first, 0, 0);
      f.txtPrintPage[1].UserEdit(last, 0, 0);
      f.txtLineTab.UserEdit(margin, 0, 0);
    });
  }

  // The pages sent, as the numbers of the headers "From k" that begin them, in order.
  std::vector<int> SentPages() const {
    // Works on the sheets that were really sent, so pages of an aborted job do not appear. A page
    // is known only by its header line, and one stored without text leaves no number here.
    std::vector<int> pages;
    for (const auto& sheet : platform.SentSheets()) {
      for (const auto& line : sheet) {
        if (line.starts_with(u"From ")) pages.push_back(std::stoi(U16ToUtf8(line.substr(5))));
      }
    }
    return pages;
  }

  int Count(PrinterCall::Kind kind) const {
    int n = 0;
    for (const PrinterCall& call : platform.printerCalls) n += call.kind == kind;
    return n;
  }

  // Counts up over all jobs of one test and is not reset between them.
  int printingWindows = 0;
  FrmPrinting* printing = nullptr;  // the progress window while its job runs
};

// The label keeps its design-time caption until the form is loaded; loading centres the window and
// sets the working text. Being both Default and Cancel, the button answers Enter as well as
// Escape.
TEST_F(PrintJobTest, TheProgressWindowIsCentredWithItsCancelButton) {
  FrmPrint dialog(s);
  FrmPrinting f(s, dialog);
  EXPECT_EQ(f.Caption, u"bexTU印刷処理");
  EXPECT_EQ(f.lblPrintInfo.Caption, u"Label1");
  EXPECT_EQ(f.cmdCAN.Caption, u"ｷｬﾝｾﾙ(&C)");
  EXPECT_TRUE(f.cmdCAN.Default);
  EXPECT_TRUE(f.cmdCAN.Cancel);
  EnsureLoaded(f);
  // Half the screen less half the window's own height, and below the same with its width.
  EXPECT_EQ(f.Top, platform.screenHeight / 2 - 1560 / 2);
  EXPECT_EQ(f.Left, platform.screenWidth / 2 - 4455 / 2);
  EXPECT_EQ(f.lblPrintInfo.Caption, u"印刷処理中です。");
}

// The range as typed: 1 subtracted, made whole with halves to even, kept within the document.
TEST_F(PrintJobTest, TheRangeIsMadeWholeAndKeptWithinTheDocument) {
  LoadArticles(5);
  // 1 is subtracted before rounding, so "2.5" becomes 1.5, then index 2, which is page 3, and
  // "3.5" becomes 2.5, also index 2 and page 3. As a last page, "4.5" gives index 4, page 5. Text
  // that is no number counts as 0, giving -1, which is raised to the first page. "32768" still
  // fits 16 bits once 1 is taken off.
  const struct {
    const char16_t* first;
    const char16_t* last;
    std::vector<int> pages;
  } cases[] = {
      {u"1", u"1", {1}},
      {u"2", u"4", {2, 3, 4}},
      {u"4", u"2", {}},
      {u"2.5", u"5", {3, 4, 5}},
      {u"3.5", u"5", {3, 4, 5}},
      {u"1", u"4.5", {1, 2, 3, 4, 5}},
      {u"1", u"1.5", {1}},
      {u"-7", u"2", {1, 2}},
      {u"abc", u"2", {1, 2}},
      {u" 1", u"99", {1, 2, 3, 4, 5}},
      {u"1", u"32768", {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    platform.printerCalls.clear();
    PrintRange(c.first, c.last);
    EXPECT_EQ(SentPages(), c.pages) << U16ToUtf8(c.first) << " " << U16ToUtf8(c.last);
    // A reversed range such as 4 to 2 prints no page, yet the document is still ended once.
    EXPECT_EQ(Count(PrinterCall::End), 1);
  }
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(s.docState, DocState::Loaded);
}

// Each row has one value that does not fit a signed 16-bit number: 40000 gives 39999 after the
// subtraction, and -32768 gives -32769. Such values are not clamped like 99 is; the job stops
// before the first printer call. The progress window still appears and closes once for each row.
TEST_F(PrintJobTest, NumbersBeyondSixteenBitsEndTheJobSilently) {
  LoadArticles(3);
  const std::vector<std::vector<std::u16string>> cases = {
      {u"40000", u"3", u"8"}, {u"1", u"1e9", u"8"},    {u"-32768", u"3", u"8"},
      {u"1", u"3", u"99999"}, {u"1", u"3", u"-40000"}, {u"1", u"3", u"1e999"},
      {u"1e999", u"3", u"8"},
  };
  for (const auto& c : cases) PrintRange(c[0], c[1], c[2]);
  EXPECT_TRUE(platform.printerCalls.empty());
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(printingWindows, static_cast<int>(cases.size()));
}

TEST_F(PrintJobTest, TheShownPageIsPrinted) {
  LoadArticles(4);
  // Page indexes count from 0, so index 2 is the page headed "From 3". The empty `choose` keeps
  // the dialog's initial choice, which is the page on show.
  Show(2);
  Print([](FrmPrint&) {});
  EXPECT_EQ(SentPages(), std::vector<int>{3});
  EXPECT_EQ(s.frmArticle.Article.Text(), ArticleText(3));
}

// Marks are set out of order on indexes 4, 1 and 5 to show that the job walks the document from
// front to back: pages 2, 5, 6. A page marked as a search hit counts as clipped.
TEST_F(PrintJobTest, ClippedPagesArePrintedInOrderSearchHitsIncluded) {
  LoadArticles(6);
  SetMark(4, ClipMark::Found);
  SetMark(1, ClipMark::Clipped);
  SetMark(5, ClipMark::Clipped);
  Print([](FrmPrint& f) { SelectOption(f.optPrintMode, 2); });
  EXPECT_EQ(SentPages(), (std::vector<int>{2, 5, 6}));
}

// The left position is (margin - 1) times the character width, never below 0: 8 gives 7 * 100 =
// 700, while 1, 0 and -5 all give 0. The margin is rounded with halves to even, so 2.5 becomes 2
// and 3.5 becomes 4. The empty line and the leading blanks must come through unchanged.
TEST_F(PrintJobTest, EveryStoredLineIsOnePrintedLineAtTheMargin) {
  Load({u"From 1", u"", u"本文の行", u"   indented", u"From 2", u"x"});
  const struct {
    const char16_t* margin;
    int16_t lineTab;
    int32_t left;
  } cases[] = {
      {u"8", 8, 700},   {u"1", 1, 0},     {u"0", 0, 0},   {u"-5", -5, 0},
      {u"2.5", 2, 100}, {u"3.5", 4, 300}, {u"abc", 0, 0}, {u"200", 200, 19900},
  };
  for (const auto& c : cases) {
    platform.printerCalls.clear();
    PrintRange(u"1", u"1", c.margin);
    EXPECT_EQ(s.lineTab, c.lineTab);
    std::vector<std::u16string> lines;
    for (const PrinterCall& call : platform.printerCalls) {
      if (call.kind != PrinterCall::Line) continue;
      lines.push_back(call.text);
      EXPECT_EQ(call.left, c.left) << U16ToUtf8(c.margin);
    }
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"From 1", u"", u"本文の行", u"   indented"}));
  }
}

TEST_F(PrintJobTest, TheMarginIsMeasuredInThePrintersCharacterWidth) {
  LoadArticles(1);
  platform.printerCharWidth = 144;
  PrintRange(u"1", u"1", u"11");
  ASSERT_GE(platform.printerCalls.size(), 2u);
  // Entry 0 opens the document and entry 1 is the first line. The 11th column begins after ten
  // characters: 10 * 144 = 1440.
  EXPECT_EQ(platform.printerCalls[1].left, 1440);
}

// Each page has ten lines, so both together come out as one run of twenty lines on a single sheet.
TEST_F(PrintJobTest, WithoutPageBreakPagesFollowOnOneSheet) {
  std::vector<std::u16string> lines;
  for (int page = 1; page <= 2; ++page) {
    lines.push_back(Header(page));
    for (int i = 2; i <= 10; ++i) lines.push_back(u"line " + DecimalText(i));
  }
  Load(lines);
  PrintRange(u"1", u"2");
  EXPECT_EQ(s.pageBreak, 0);
  const Sheets sheets = platform.SentSheets();
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0], lines);
  EXPECT_EQ(Count(PrinterCall::NewSheet), 0);
}

TEST_F(PrintJobTest, WithPageBreakEveryPageHasItsSheetAndNoEmptySheetFollows) {
  LoadArticles(3);
  Print([](FrmPrint& f) {
    // The page boxes are not touched, and their initial range covers all three pages.
    SelectOption(f.optPrintMode, 0);
    f.chkPrint.Value = 1;
  });
  EXPECT_EQ(s.pageBreak, -1);
  const Sheets sheets = platform.SentSheets();
  ASSERT_EQ(sheets.size(), 3u);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(sheets[k - 1], (std::vector<std::u16string>{Header(k), u"body " + DecimalText(k)}));
  }
  // The sheet asked for after the last page is followed by the end of the document.
  ASSERT_GE(platform.printerCalls.size(), 2u);
  // The job asks for a new sheet after every page, the last one too. Because End follows at once,
  // that sheet stays empty and is not among those sent.
  EXPECT_EQ(platform.printerCalls.rbegin()[1].kind, PrinterCall::NewSheet);
  EXPECT_EQ(platform.printerCalls.back().kind, PrinterCall::End);
}

TEST_F(PrintJobTest, APageWithoutTextPrintsNoLine) {
  LoadArticles(3);
  // Index 1 is page 2. It is fetched into the shared article text, emptied and stored again, so
  // the page still exists but holds no lines. The other two pages give two lines each, hence four
  // Line calls.
  int16_t p = 1;
  ASSERT_EQ(FetchPage(s, p), 0);
  s.articleText.clear();
  ASSERT_EQ(StorePage(s, p), 0);
  PrintRange(u"1", u"3");
  EXPECT_EQ(SentPages(), (std::vector<int>{1, 3}));
  EXPECT_EQ(Count(PrinterCall::Line), 4);
}

// The yield comes before the label is changed for the coming page. The first yield therefore still
// shows the general text, and the second, taken before page 3, shows the text for page 2.
TEST_F(PrintJobTest, TheProgressLabelNamesThePageBeingPrinted) {
  LoadArticles(3);
  std::vector<std::u16string> shown;
  platform.onDoEvents = [&](int) { shown.push_back(printing->lblPrintInfo.Caption); };
  PrintRange(u"2", u"3");
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"印刷処理中です。", u"2ﾍﾟｰｼﾞを印刷処理中です。"}));
  EXPECT_EQ(platform.yields, 2) << "one yield per page";
}

// Cancel at the n-th yield: the pages before it are printed and sent, without a message.
TEST_F(PrintJobTest, CancelStopsBeforeTheNextPageAndSendsThePagesPrinted) {
  LoadArticles(5);
  // Both ways of cancelling, the button and the window's close box, must act alike. Yield n comes
  // before the n-th page: n = 1 prints nothing, n = 5 prints pages 1 to 4. Cancelling ends the
  // document normally, so there is one End and no Abort.
  for (bool closeBox : {false, true}) {
    for (int n = 1; n <= 5; ++n) {
      platform.printerCalls.clear();
      // The callback compares the running yield number with n, so the count has to start again for
      // each job.
      platform.yields = 0;
      platform.onDoEvents = [&](int yield) {
        if (yield != n) return;
        if (closeBox) {
          printing->Form_QueryUnload();
        } else {
          printing->cmdCAN_Click();
        }
      };
      PrintRange(u"1", u"5");
      std::vector<int> expected;
      for (int k = 1; k < n; ++k) expected.push_back(k);
      EXPECT_EQ(SentPages(), expected) << n << " " << closeBox;
      EXPECT_EQ(Count(PrinterCall::End), 1);
      EXPECT_EQ(Count(PrinterCall::Abort), 0);
      EXPECT_EQ(platform.yields, n);
    }
  }
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PrintJobTest, ACancelLeftFromAnEarlierJobCountsForNothing) {
  LoadArticles(2);
  // Plants the flag as a cancelled job would leave it; the job must clear it before its first
  // page.
  s.printCancel = -1;
  PrintRange(u"1", u"2");
  EXPECT_EQ(SentPages(), (std::vector<int>{1, 2}));
}

TEST_F(PrintJobTest, APrinterFailureIsReportedAndStopsTheJob) {
  LoadArticles(4);
  platform.printerFailAtLine = 5;  // the first line of page 3
  PrintRange(u"1", u"4");
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, u"印刷処理でエラーが発生しました。");
  EXPECT_EQ(platform.messages[0].icon, Icon::Exclamation);
  EXPECT_EQ(platform.messages[0].buttons, Buttons::Ok);
  EXPECT_EQ(platform.messages[0].title, u"bexTU:メッセージ");
  // Pages 1 and 2 gave two lines each; the line that failed is not recorded. Abort replaces End,
  // so even those finished pages are not sent.
  EXPECT_EQ(Count(PrinterCall::Line), 4);
  EXPECT_EQ(Count(PrinterCall::Abort), 1);
  EXPECT_EQ(Count(PrinterCall::End), 0);
  EXPECT_TRUE(platform.SentSheets().empty());
  EXPECT_EQ(platform.yields, 3) << "no page after the failed one";
  EXPECT_EQ(platform.endCount, 0);
  EXPECT_EQ(s.docState, DocState::Loaded);

  // The program goes on: the next job prints.
  platform.printerFailAtLine = 0;
  platform.messages.clear();
  PrintRange(u"4", u"4");
  // The calls of the aborted job are still recorded, but its sheets do not count as sent, so only
  // page 4 is found.
  EXPECT_EQ(SentPages(), std::vector<int>{4});
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PrintJobTest, ADocumentThatCannotBeSentIsReported) {
  LoadArticles(1);
  // Here every line prints and only the closing of the document fails; the user gets the same
  // message as for a failed line.
  platform.printerEndFails = true;
  PrintRange(u"1", u"1");
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, u"印刷処理でエラーが発生しました。");
}

TEST_F(PrintJobTest, WithoutAPrinterTheUserLearnsWhereThePdfWent) {
  LoadArticles(3);
  platform.noPrinter = true;
  PrintRange(u"1", u"2");
  ASSERT_FALSE(platform.printerCalls.empty());
  // The folder string already ends with its separator, so the name is appended directly. The
  // message starts with this full path on a line of its own.
  const std::u16string pdf = temp.folder() + u"net.pdf";
  EXPECT_EQ(platform.printerCalls[0].text, pdf);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.starts_with(pdf + u"\n"));
  EXPECT_EQ(platform.messages[0].icon, Icon::Information);

  // A cancelled job tells it too; a job that printed nothing wrote no file and says nothing.
  platform.messages.clear();
  platform.onDoEvents = [&](int yield) {
    // Yield 2 comes after page 1 has been printed, so a file exists and the message is due.
    if (yield == 2) printing->cmdCAN_Click();
  };
  PrintRange(u"1", u"3");
  EXPECT_EQ(platform.messages.size(), 1u);
  platform.messages.clear();
  PrintRange(u"3", u"2");
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PrintJobTest, ThePdfGoesBesideTheSettingsWhenTheLogsFolderCannotTakeIt) {
  LoadArticles(1);
  // An unwritable log folder sends the PDF to the folder of the ini file. The name "mail" has no
  // extension and simply gains one; with no document name at all, the file is called bexTU.pdf.
  platform.folderWritable = false;
  s.docName = u"mail";
  PrintRange(u"1", u"1");
  ASSERT_FALSE(platform.printerCalls.empty());
  EXPECT_EQ(platform.printerCalls[0].text, u"/settings/mail.pdf");
  s.docDir.clear();
  s.docName.clear();
  platform.printerCalls.clear();
  PrintRange(u"1", u"1");
  EXPECT_EQ(platform.printerCalls[0].text, u"/settings/bexTU.pdf");
}

TEST_F(PrintJobTest, ThePrintEntryWritesBackAPendingEditFirst) {
  LoadArticles(2);
  s.frmArticle.mnuOptChgMode_Click(0);
  // After edit mode is switched on, the typed text exists only in the article box. The job prints
  // stored pages, so the print entry must store the edit first, which also resets the pending
  // state. The closing line break adds no empty line to the output.
  s.frmArticle.Article.UserEdit(u"From 1\r\nedited\r\n", 0, 0);
  Print([](FrmPrint&) {});
  const Sheets sheets = platform.SentSheets();
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0], (std::vector<std::u16string>{u"From 1", u"edited"}));
  EXPECT_EQ(s.pageEdited, PendingChange::None);
}

}  // namespace
}  // namespace bextu
