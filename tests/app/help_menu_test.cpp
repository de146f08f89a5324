/*
 * Drives two entries of the Help menu through the main window's click handler and reads what
 * reached the fake platform: the help file shown or the message box. Each test also expects the
 * other of the two to stay empty. The box's text is cut into lines, two of which must equal the
 * splash window's labels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frm_title.h"
#include "state/app_state.h"
#include "state/menu_entries.h"
#include "support/fake_platform.h"

namespace bextu {
namespace {

// Keeps empty lines: "a\n\nb" gives three lines, the middle one empty, and empty text gives one
// empty line. For the last piece lf is npos, so lf - start exceeds what is left and substr stops
// at the end.
std::vector<std::u16string> SplitAtLineFeeds(const std::u16string& text) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t lf = text.find(u'\n', start);
    lines.push_back(text.substr(start, lf - start));
    if (lf == std::u16string::npos) return lines;
    start = lf + 1;
  }
}

TEST(HelpMenuTest, ContentsShowTheProgramsHelpFile) {
  FakePlatform fake;
  AppState s{fake};
  s.helpFile = u"/opt/bexTU/bexTU.Hlp";
  // A name already in the dialog must give way to the program's own, so the two differ.
  s.frmArticle.CommonDialog1.HelpFile = u"/elsewhere/other.Hlp";
  s.frmArticle.mnuHelpArray_Click(HelpEntry::Contents);
  EXPECT_EQ(fake.helpShown, std::vector<std::u16string>{u"/opt/bexTU/bexTU.Hlp"});
  EXPECT_EQ(s.frmArticle.CommonDialog1.HelpCommand, 3);
  EXPECT_TRUE(fake.messages.empty());
}

TEST(HelpMenuTest, InformationBoxHasVersionNoticeTwoBlanksAndTwoAcknowledgements) {
  FakePlatform fake;
  AppState s{fake};
  s.frmArticle.mnuHelpArray_Click(HelpEntry::Information);
  ASSERT_EQ(fake.messages.size(), 1u);
  const ShownMessage& m = fake.messages[0];
  EXPECT_EQ(m.title, u"bexTU:Information");
  EXPECT_EQ(m.buttons, Buttons::Ok);
  EXPECT_EQ(m.icon, Icon::None);
  EXPECT_EQ(m.text.find(u'\r'), std::u16string::npos);
  std::vector<std::u16string> lines = SplitAtLineFeeds(m.text);
  // Ends the test on a wrong count, since the lines below are indexed without a bounds check.
  ASSERT_EQ(lines.size(), 6u);
  // The version and notice lines are those of the splash window.
  FrmTitle title(s);
  title.Form_Load();
  EXPECT_EQ(lines[0], u"bexTU Version 2.03");
  EXPECT_EQ(lines[0], title.lblVersion.Caption);
  EXPECT_EQ(lines[1], title.lblCopyright.Caption);
  EXPECT_EQ(lines[2], u"");
  EXPECT_EQ(lines[3], u"");
  EXPECT_EQ(lines[4], u"試用と助言をくださった皆様に感謝します。");
  EXPECT_EQ(lines[5], u"画面は Qt で作られています。Qt の開発者の皆様に感謝します。");
  EXPECT_TRUE(fake.helpShown.empty());
}

}  // namespace
}  // namespace bextu
