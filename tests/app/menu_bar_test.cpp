#include <gtest/gtest.h>

#include "app/startup.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "state/menu_entries.h"
#include "support/fake_platform.h"

namespace bextu {
namespace {

class DesktopShortcutTest : public ::testing::Test {
 protected:
  DesktopShortcutTest() { SetDefaultSettings(s); }

  // Presses the key; true when it ended the program.
  bool Press(int16_t keyCode, int16_t shift = Key::CtrlMask) {
    try {
      w.DesktopShortcut_KeyDown(keyCode, shift);
    } catch (const ProgramEnd&) {
      return true;
    }
    return false;
  }

  FakePlatform fake;
  AppState s{fake};
  FrmArticle& w = s.frmArticle;
};

TEST_F(DesktopShortcutTest, TheUsualKeysAreTheirEntriesAndNoOthers) {
  struct Case {
    int16_t keyCode, shift;
    bool shortcut;
  };
  const Case cases[] = {
      {'O', Key::CtrlMask, true},
      {'S', Key::CtrlMask, true},
      {'P', Key::CtrlMask, true},
      {'Q', Key::CtrlMask, true},
      {'F', Key::CtrlMask, true},
      {Key::F1, 0, true},
      {'O', 0, false},
      {'O', Key::CtrlMask | Key::ShiftMask, false},
      {'S', Key::AltMask, false},
      {Key::F1, Key::CtrlMask, false},
      {Key::F1 + 1, 0, false},
      {'E', Key::CtrlMask, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrmArticle::IsDesktopShortcut(c.keyCode, c.shift), c.shortcut)
        << c.keyCode << " " << c.shift;
  }
}

TEST_F(DesktopShortcutTest, OpenAndHelpActAtOnce) {
  fake.fileDialogResults.push_back(std::nullopt);
  EXPECT_FALSE(Press('O'));
  EXPECT_EQ(fake.fileDialogRequests.size(), 1u);
  EXPECT_FALSE(Press(Key::F1, 0));
  EXPECT_EQ(fake.helpShown.size(), 1u);
}

// The Edit menu's keys act with the state of the last drop-down; these compute it afresh, so an
// entry that a stale drop-down left on does nothing when the document does not offer it.
TEST_F(DesktopShortcutTest, AnEntryLeftOnByAnEarlierDropDownDoesNothingWhenNotOffered) {
  w.mnuFileArray[FileEntry::Save].Enabled = true;
  w.mnuFileArray[FileEntry::Print].Enabled = true;
  w.mnuFindArray[FindEntry::Find].Enabled = true;
  EXPECT_FALSE(Press('S'));
  EXPECT_FALSE(Press('P'));
  EXPECT_FALSE(Press('F'));
  EXPECT_TRUE(fake.fileDialogRequests.empty());
  EXPECT_TRUE(fake.modalForms.empty());
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_FALSE(w.mnuFileArray[FileEntry::Save].Enabled);
}

TEST_F(DesktopShortcutTest, QuitEndsAProgramWithoutADocument) {
  EXPECT_TRUE(Press('Q'));
  EXPECT_EQ(fake.endCount, 1);
}

}  // namespace
}  // namespace bextu
