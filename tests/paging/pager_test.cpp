#include "paging/pager.h"
#include "view/log_paging.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "paging/log_blocks.h"
#include "paging_fixture.h"
#include "state/frm_article.h"

namespace bextu {
namespace {

// A page as fetched: its text and header length.
struct Page {
  std::u16string text;
  int16_t headerLength;
};

class PagerTest : public PagingTest {
 protected:
  // Writes `bytes` as a log and reads it into the empty document.
  int16_t Read(const std::string& bytes, const std::string& name = "test.log") {
    WriteBytes(name, bytes);
    int16_t position = 0;
    return ReadLogFile(s, PathOf(name), position);
  }

  // Writes `bytes` over the file `name` in place, as a writer that has it open, then cuts it to
  // their length: the file is never shorter than both, as it would be for a moment when it was
  // truncated first and the reader, which reads ahead, could find it so.
  void Overwrite(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = temp.path() / name;
    {
      std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::resize_file(path, bytes.size());
  }

  std::vector<Page> Pages() {
    std::vector<Page> pages;
    for (int16_t p = 0; p <= s.lastPage; ++p) {
      EXPECT_EQ(FetchPage(s, p), 0);
      pages.push_back({s.articleText, s.headerLength});
    }
    return pages;
  }

  void UseSeparators(std::initializer_list<std::u16string> patterns) {
    for (auto& row : s.nets.separator) row[s.currentNet].clear();
    int k = 0;
    for (const auto& p : patterns) s.nets.separator[k++][s.currentNet] = p;
  }
};

bool operator==(const Page& a, const Page& b) {
  return a.text == b.text && a.headerLength == b.headerLength;
}

void PrintTo(const Page& p, std::ostream* os) {
  *os << "{\"" << U16ToUtf8(p.text) << "\", " << p.headerLength << "}";
}

std::string Lines(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line + "\r\n";
  return out;
}

// The file's bytes with every line end as CR LF and a line end after the last line.
std::string WithCrLfLineEnds(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  return out;
}

TEST_F(PagerTest, MailboxGivesOnePagePerMessageWithTheFromLineAsHeader) {
  ASSERT_EQ(Read("From a@x Mon\nSubject: one\n\nbody\nFrom  b@y\r\nline\r\n"), 0);
  EXPECT_EQ(Pages(), (std::vector<Page>{
                         {u"From a@x Mon\r\nSubject: one\r\n\r\nbody\r\n", 2 * 12 + 4},
                         {u"From  b@y\r\nline\r\n", 2 * 9 + 4},
                     }));
  EXPECT_EQ(s.pageCount, 2);
  EXPECT_EQ(s.pagingCancel, 0);
}

TEST_F(PagerTest, LinesBeforeTheFirstSeparatorFormAPageOfTheirOwn) {
  ASSERT_EQ(Read("intro\r\n\r\nFrom a\r\nx\r\n"), 0);
  EXPECT_EQ(Pages(), (std::vector<Page>{{u"intro\r\n\r\n", 0}, {u"From a\r\nx\r\n", 16}}));
}

TEST_F(PagerTest, HeaderCountTakesLinesAndEndsAtDashes) {
  UseSeparators({u"", u"#$l3"});
  std::string log =
      "#1\r\nh1\r\n--- h2\r\nbody\r\n"  // the header ends at the dashes
      "#2\r\na\r\nb\r\nc\r\nd\r\n"      // three lines after the separator
      "#3\r\nh\r\n#4\r\nz\r\n";         // a separator in the header begins a page
  ASSERT_EQ(Read(log), 0);
  EXPECT_EQ(Pages(), (std::vector<Page>{
                         {u"#1\r\nh1\r\n--- h2\r\nbody\r\n", 2 * (2 + 2 + 6) + 12},
                         {u"#2\r\na\r\nb\r\nc\r\nd\r\n", 2 * (2 + 1 + 1 + 1) + 16},
                         {u"#3\r\nh\r\n", 2 * 3 + 8},
                         {u"#4\r\nz\r\n", 2 * 3 + 8},
                     }));
}

TEST_F(PagerTest, PatternsAreTriedInOrderAndAnErrorFailsTheRead) {
  UseSeparators({u"", u"A$l2", u"A$l0"});
  ASSERT_EQ(Read("Ab\r\nh\r\nb\r\n"), 0);
  EXPECT_EQ(Pages(), (std::vector<Page>{{u"Ab\r\nh\r\nb\r\n", 2 * 4 + 12}}));

  CloseDocument(s);
  UseSeparators({u"B$l0"});
  EXPECT_EQ(Read("first\r\nBad\r\n", "bad.log"), -1);
  EXPECT_EQ(platform.LastMessage(), PathOf("bad.log") + u"の読み込みに失敗しました。32766");
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_TRUE(PageFiles().empty());
}

TEST_F(PagerTest, BodyLinesStayWithin16800Bytes) {
  UseSeparators({});
  struct Case {
    int second;  // units of the second line after a first line of 4000 units
    size_t pages;
  };
  for (Case c : {Case{4398, 1}, Case{4399, 2}}) {
    CloseDocument(s);
    std::string first(4000, 'a'), second(static_cast<size_t>(c.second), 'b');
    ASSERT_EQ(Read(first + "\r\n" + second + "\r\n"), 0);
    std::vector<Page> pages = Pages();
    ASSERT_EQ(pages.size(), c.pages) << c.second;
    if (c.pages == 2) {
      EXPECT_EQ(pages[1], (Page{Utf8ToU16(second) + u"\r\n", 0}));
    }
  }
}

TEST_F(PagerTest, The402ndLineBeginsAPage) {
  UseSeparators({u"From "});
  ASSERT_EQ(Read("From x\r\n" + Lines(400, "l") + "l2\r\nl3\r\n"), 0);
  std::vector<Page> pages = Pages();
  ASSERT_EQ(pages.size(), 2u);
  std::u16string first = u"From x\r\n";
  for (int i = 0; i < 400; ++i) first += u"l\r\n";
  EXPECT_EQ(pages[0], (Page{first, 2 * 6 + 4}));
  EXPECT_EQ(pages[1], (Page{u"l2\r\nl3\r\n", 0}));
}

TEST_F(PagerTest, AFirstLineAboveTheLimitFollowsAnEmptyPage) {
  std::string line(16801, 'x');
  ASSERT_EQ(Read(line + "\r\nnext\r\n"), 0);
  EXPECT_EQ(Pages(), (std::vector<Page>{
                         {u"", 0},
                         {Utf8ToU16(line) + u"\r\n", 0},
                         {u"next\r\n", 0},
                     }));
}

TEST_F(PagerTest, AnEmptyFileGivesNoPagesAndNoPageFile) {
  WriteBytes("empty.log", "");
  EXPECT_EQ(PageLogFile(s, Utf8ToU16(dir.string()) + kFolderSeparator, u"empty.log"), 0);
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_TRUE(PageFiles().empty());
  EXPECT_TRUE(s.frmArticle.Article.Text().empty());
  EXPECT_TRUE(s.frmArticle.Article.Enabled);
  EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, u"0/0");
  EXPECT_EQ(s.frmArticle.Pointer, MousePointer::Default);
}

TEST_F(PagerTest, PageLogFileShowsTheFirstPage) {
  WriteBytes("mail.log", "From a\r\none\r\nFrom b\r\ntwo\r\n");
  s.currentPage = 5;
  EXPECT_EQ(PageLogFile(s, Utf8ToU16(dir.string()) + kFolderSeparator, u"mail.log"), 0);
  EXPECT_EQ(s.currentPage, 0);
  EXPECT_EQ(s.frmArticle.Article.Text(), u"From a\r\none\r\n");
  EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, u"1/2");
  EXPECT_EQ(platform.pointers.front(), MousePointer::Hourglass);
  EXPECT_EQ(platform.pointers.back(), MousePointer::Default);
}

TEST_F(PagerTest, TheFileNamePrefixChoosesTheNetWithoutRegardToCase) {
  s.nets.netName[2] = u"NIFTY";
  s.nets.logFilePrefix[2] = u"nif";
  s.nets.separator[0][2] = u"■";
  s.nets.netName[3] = u"PC-VAN";
  s.nets.logFilePrefix[3] = u"pcvan";
  std::u16string folder = Utf8ToU16(dir.string()) + kFolderSeparator;
  WriteBytes("NIFty0601.log", EncodeCp932(u"■1\r\na\r\n■2\r\nb\r\n"));
  WriteBytes("pcv", "x\r\n");

  ASSERT_EQ(PageLogFile(s, folder, u"NIFty0601.log"), 0);
  EXPECT_EQ(s.currentNet, 2);
  EXPECT_EQ(s.pageCount, 2);
  EXPECT_EQ(s.frmArticle.Caption.substr(0, 11), u"bexTU:NIFTY");

  CloseDocument(s);
  ASSERT_EQ(PageLogFile(s, folder, u"pcv"), 0);  // shorter than the prefix "pcvan"
  EXPECT_EQ(s.currentNet, 2);
}

TEST_F(PagerTest, FullWidthGreekAndCyrillicPrefixesChooseTheNetInEitherCase) {
  const std::pair<std::u16string, std::u16string> nets[] = {
      {u"ｚｅｎ", u"ＺＥＮ01.log"}, {u"ΩΨ", u"ωψ.log"}, {u"жё", u"ЖЁ.log"}, {u"ＡΣд", u"ａσД.log"}};
  std::u16string folder = Utf8ToU16(dir.string()) + kFolderSeparator;
  for (int16_t n = 1; n <= 4; ++n) {
    const auto& [prefix, name] = nets[n - 1];
    s.nets.netName[n] = u"N" + DecimalText(n);
    s.nets.logFilePrefix[n] = prefix;
    WriteBytes(U16ToUtf8(name), "x\r\n");
  }
  for (int16_t n = 1; n <= 4; ++n) {
    s.currentNet = 0;
    ASSERT_EQ(PageLogFile(s, folder, nets[n - 1].second), 0);
    EXPECT_EQ(s.currentNet, n) << U16ToUtf8(nets[n - 1].second);
    CloseDocument(s);
  }
}

TEST_F(PagerTest, BadBytesAndEveryLineEndPageThroughUnchanged) {
  std::string log;
  log += "From a\n";                                    // LF alone
  log += std::string("nul\0inside\r", 11);              // NUL, CR alone
  log += "\x80\xa0\xfd\xfe\xff invalid\r\n";            // bytes that are no CP932 character
  log += "lead at end \x81\r\n";                        // a lead byte before the line end
  log += "lead before LF \x82\n";                       // and before LF
  log += "\x83\x40\x95\x5c\x82\xa0 kana \xb1\xb2\r\n";  // valid double-byte and kana
  log += "\r\r\n\n";                                    // empty lines of every kind
  log += "From b\r\nlast line without end \x81";        // a lead byte at the very end
  ASSERT_EQ(Read(log), 0);
  EXPECT_EQ(s.pageCount, 2);
  EXPECT_EQ(EncodeCp932(AllText()), WithCrLfLineEnds(log));
}

TEST_F(PagerTest, LinesAcrossReadBlocksAreKeptWhole) {
  // A CR LF split between two read blocks is one line end, and a line longer than a block
  // stays one line.
  std::string log;
  while (log.size() < (1u << 20) - 10) log += "line of text \x8a\xbf\x8e\x9a\r\n";
  log.resize((1u << 20) - 1, 'x');
  log += "\r\n";
  log += "From long\r\n" + std::string(1500000, 'y') + "\n" + Lines(30, "\x82\xa0tail");
  ASSERT_EQ(Read(log), 0);
  EXPECT_EQ(EncodeCp932(AllText()), WithCrLfLineEnds(log));
}

TEST_F(PagerTest, A100KiloByteLineIsKeptWhole) {
  std::string line;
  while (line.size() < 100000) line += "\x93\xfa\x96\x7b abc ";
  ASSERT_EQ(Read("From x\r\n" + line + "\r\nend\r\n"), 0);
  std::vector<Page> pages = Pages();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[1].text, DecodeCp932(line) + u"\r\n");
  EXPECT_EQ(pages[2].text, u"end\r\n");
}

TEST_F(PagerTest, AReadEndsWithTheLastPagesTextWhateverItsLastLine) {
  const std::string big(kLongLineBytes + 10, 'x');
  std::string kanaLine;
  while (kanaLine.size() <= kLongLineBytes) kanaLine += "\x82\xa0";
  struct Case {
    const char* name;
    std::string log;
  };
  const Case cases[] = {
      {"a long last line with a line end", "From a\r\nb\r\n" + big + "\r\n"},
      {"a long last line without one", "From a\r\n" + big},
      {"a long last line ending in a lead byte", "From a\r\n" + big + "\x81"},
      {"a long last line ending in CR", "From a\r\n" + big + "\r"},
      {"a long line of double-byte characters last", "From a\r\n" + kanaLine + "\n"},
      {"a long line alone", big},
      {"a short line after a long one", "From a\r\n" + big + "\r\nend"},
      {"two long lines", "From a\r\n" + big + "\r\n" + kanaLine + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseDocument(s);
    ASSERT_EQ(Read(c.log), 0);
    EXPECT_EQ(EncodeCp932(AllText()), WithCrLfLineEnds(c.log));
    // The page buffer holds the last page after the read.
    const std::u16string afterRead = s.articleText;
    EXPECT_EQ(afterRead, TextAt(s.lastPage));
  }
}

TEST_F(PagerTest, AReadCancelledAtALongLastLineLeavesNoText) {
  std::string log;
  for (int i = 0; i < 20; ++i) log += "From " + std::to_string(i) + "\r\nbody\r\n";
  log += "From last\r\n" + std::string(kLongLineBytes + 10, 'x');
  // Counts the yields of a whole read, then cancels the next read at its last yield, which comes
  // with the last line.
  ASSERT_EQ(Read(log), 0);
  const int yields = platform.yields;
  CloseDocument(s);
  platform.yields = 0;
  platform.onDoEvents = [&](int count) {
    if (count == yields) s.pagingCancel = -1;
  };
  s.articleText = u"before";
  int16_t position = 0;
  EXPECT_EQ(ReadLogPages(s, PathOf("test.log"), position), -1);
  EXPECT_TRUE(s.articleText.empty());
}

TEST_F(PagerTest, A5001stPageFailsTheWholeRead) {
  std::string log;
  for (int i = 0; i < 5001; ++i) log += "From " + std::to_string(i) + "\r\n";
  EXPECT_EQ(Read(log), -1);
  EXPECT_EQ(platform.LastMessage(), PathOf("test.log") + u"の読み込みに失敗しました。32766");
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, u"0/0");
  EXPECT_TRUE(PageFiles().empty());
}

TEST_F(PagerTest, ALogChangedWhileReadFailsAndOneThatGrowsPagesWhatItHeld) {
  // Longer than a read block, so that the change comes while the file is half read.
  std::string log;
  for (int i = 0; i < 4500; ++i) {
    log += "From " + std::to_string(i) + "\r\nbody " + std::string(600, 'b') + "\r\n";
  }
  std::string rewritten = log;
  for (size_t at = rewritten.find("body"); at != std::string::npos;
       at = rewritten.find("body", at)) {
    rewritten.replace(at, 4, "BODY");
  }
  struct Case {
    const char* name;
    std::string now;  // what the file holds after the change
    bool fails;
  };
  const Case cases[] = {
      {"truncated", log.substr(0, 100), true},
      {"rewritten with as many bytes", rewritten, true},
      {"rewritten longer", rewritten + "From x\r\ny\r\n", true},
      {"grown", log + "From late\r\nnew\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseDocument(s);
    platform.messages.clear();
    WriteBytes("test.log", log);
    bool changed = false;
    platform.onDoEvents = [&](int) {
      if (!changed) Overwrite("test.log", c.now);
      changed = true;
    };
    int16_t position = 0;
    const int16_t result = ReadLogFile(s, PathOf("test.log"), position);
    ASSERT_TRUE(changed);
    if (c.fails) {
      EXPECT_EQ(result, -1);
      EXPECT_EQ(platform.LastMessage(),
                PathOf("test.log") + u"の読み込みに失敗しました。" + DecimalText(EIO));
      EXPECT_EQ(s.pageCount, 0);
      EXPECT_TRUE(PageFiles().empty());
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(platform.messages.empty());
      EXPECT_EQ(s.pageCount, 4500);
      EXPECT_EQ(EncodeCp932(AllText()), log);
    }
  }
}

TEST_F(PagerTest, AMissingFileNamesThePathAndTheError) {
  int16_t position = 0;
  EXPECT_EQ(ReadLogFile(s, PathOf("missing.log"), position), -1);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text,
            PathOf("missing.log") + u"の読み込みに失敗しました。" + DecimalText(ENOENT));
  EXPECT_EQ(platform.messages[0].icon, Icon::Exclamation);
  EXPECT_EQ(s.frmArticle.Pointer, MousePointer::Default);
}

TEST_F(PagerTest, AFailedReadDiscardsThePagesThatWereThere) {
  ASSERT_EQ(Read("From a\r\nx\r\n"), 0);
  ASSERT_EQ(s.pageCount, 1);
  int16_t position = 0;
  EXPECT_EQ(ReadLogFile(s, PathOf("missing.log"), position), -1);
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_TRUE(PageFiles().empty());
}

TEST_F(PagerTest, FeedLineYieldsWhileTheInsertionPositionPlusOneIsAMultipleOfTen) {
  std::string log;
  for (int i = 1; i <= 12; ++i) log += "From " + std::to_string(i) + "\r\nbody\r\n";
  std::vector<bool> enabledDuringYield;
  platform.onDoEvents = [&](int) {
    enabledDuringYield.push_back(s.frmArticle.Enabled);
    s.frmArticle.Pointer = MousePointer::Default;  // something else changed it meanwhile
  };
  ASSERT_EQ(Read(log), 0);
  // Positions reach 9 when page 10 is committed by the From line of message 11; its body line
  // and the next From line are fed at position 9.
  EXPECT_EQ(platform.yields, 2);
  EXPECT_EQ(enabledDuringYield, (std::vector<bool>{false, false}));
  EXPECT_TRUE(s.frmArticle.Enabled);
  // The pointer is put back after each yield: hourglass at the start, twice restored, default.
  EXPECT_EQ(platform.pointers,
            (std::vector<MousePointer>{MousePointer::Hourglass, MousePointer::Hourglass,
                                       MousePointer::Hourglass, MousePointer::Default}));
  EXPECT_EQ(s.pageCount, 12);
}

TEST_F(PagerTest, FeedLineRefusesAHeaderLongerThan16Bits) {
  UseSeparators({u"H$l9"});
  StartPage(s);
  int16_t position = 0;
  std::u16string big(4000, u'x');
  ASSERT_EQ(FeedLine(s, position, u"Hdr"), 0);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(FeedLine(s, position, big), 0);
  int16_t before = s.headerLength;
  EXPECT_EQ(FeedLine(s, position, big + big), -1);
  EXPECT_EQ(s.headerLength, before);
  EXPECT_EQ(s.pageCount, 0);
}

TEST_F(PagerTest, ASeparatorLineTooLongForAHeaderFailsAfterCommittingThePageBefore) {
  StartPage(s);
  int16_t position = 0;
  for (auto line : {u"From a", u"body"}) ASSERT_EQ(FeedLine(s, position, line), 0);
  EXPECT_EQ(FeedLine(s, position, u"From " + std::u16string(16377, u'x')), -1);
  // The page under construction is empty again: a caller that commits what is left adds nothing.
  EXPECT_TRUE(s.articleText.empty());
  EXPECT_EQ(s.headerLength, 0);
  ASSERT_EQ(s.pageCount, 1);
  EXPECT_EQ(TextAt(0), u"From a\r\nbody\r\n");
}

TEST_F(PagerTest, FeedLineKeepsTheClipMarkOfThePages) {
  StartPage(s);
  s.clipFlag = ClipMark::Clipped;
  int16_t position = 0;
  for (auto line : {u"From a", u"x", u"From b", u"y"}) ASSERT_EQ(FeedLine(s, position, line), 0);
  ASSERT_EQ(CommitPage(s, position), 0);
  EXPECT_EQ(position, 1);
  for (int16_t p = 0; p < 2; ++p) {
    ASSERT_EQ(FetchPage(s, p), 0);
    EXPECT_EQ(s.clipFlag, ClipMark::Clipped);
  }
}

TEST_F(PagerTest, PagesReadFromALogKeepTheFileBytesInTheirRecords) {
  // 0xED 0x40 and 0xFA 0x5C are one character; a page read from a log keeps the file's form.
  ASSERT_EQ(Read("From a\r\n\xed\x40\r\n"), 0);
  std::string file = ReadBytes(ToFsPath(PageStoreOf(s).file().Path()));
  EXPECT_EQ(file.substr(6, 12), "From a\r\n\xed\x40\r\n");

  // A page changed after the read is encoded from its text.
  s.articleText = u"changed\r\n";
  int16_t position = 0;
  ASSERT_EQ(StorePage(s, position), 0);
  file = ReadBytes(ToFsPath(PageStoreOf(s).file().Path()));
  EXPECT_EQ(file.substr(6, 9), "changed\r\n");

  StartPage(s);
  for (auto line : {u"From b", u"\u7e8a"}) ASSERT_EQ(FeedLine(s, position, line), 0);
  ASSERT_EQ(CommitPage(s, position), 0);
  file = ReadBytes(ToFsPath(PageStoreOf(s).file().Path()));
  EXPECT_EQ(file.substr(kRecordSize + 6, 12), "From b\r\n" + EncodeCp932(u"\u7e8a") + "\r\n");
}

TEST_F(PagerTest, CrOnlyLogsSplitIntoLines) {
  std::string log = "From a\r";
  for (int i = 0; i < 2000; ++i) log += "line " + std::to_string(i) + "\r";
  log += "From b\rend";
  ASSERT_EQ(Read(log), 0);
  EXPECT_EQ(s.pageCount, 6);  // 401 lines a page
  EXPECT_EQ(EncodeCp932(AllText()), WithCrLfLineEnds(log));
}

}  // namespace
}  // namespace bextu
