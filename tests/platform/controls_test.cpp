// The text box's model: every change of its text is a new revision, and an edit in place keeps
// what it does not touch.
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace bextu {
namespace {

TEST(TextBoxTest, EveryChangeOfTheTextIsANewRevision) {
  ComboBox box;
  box.AddItem(u"entry");
  int changes = 0;
  box.Change = [&] { ++changes; };
  struct Case {
    const char* name;
    std::function<void()> change;
    std::u16string text;
  };
  const Case cases[] = {
      {"SetText", [&] { box.SetText(u"abc"); }, u"abc"},
      {"the same text set again", [&] { box.SetText(u"abc"); }, u"abc"},
      {"UserEdit", [&] { box.UserEdit(u"abcd", 4, 0); }, u"abcd"},
      {"UserReplace", [&] { box.UserReplace(1, 2, u"XYZ", 4, 0); }, u"aXYZd"},
      {"SetSelText",
       [&] {
         box.SelStart = 0;
         box.SelLength = 1;
         box.SetSelText(u"");
       },
       u"XYZd"},
      {"UserChoose", [&] { box.UserChoose(0); }, u"entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t before = box.Revision();
    c.change();
    EXPECT_EQ(box.Revision(), before + 1);
    EXPECT_EQ(box.Text(), c.text);
  }
  box.SelStart = 2;
  box.SelText();
  EXPECT_EQ(box.Revision(), uint64_t{6});
  EXPECT_EQ(changes, 5);  // a choice from the list raises no Change
}

TEST(TextBoxTest, AnEditInPlaceSetsTheCaretAndGrowsTheRoomByLittle) {
  TextBox box;
  const std::u16string long_text(1 << 20, u'x');
  box.SetText(long_text);
  int changes = 0;
  box.Change = [&] {
    ++changes;
    EXPECT_EQ(box.SelStart, 11);  // the caret is in place when Change runs
  };
  box.UserReplace(10, 0, u"a", 11, 0);
  EXPECT_EQ(changes, 1);
  box.Change = nullptr;
  EXPECT_EQ(box.SelLength, 0);
  ASSERT_EQ(box.Text().size(), long_text.size() + 1);
  EXPECT_EQ(box.Text().substr(0, 12), u"xxxxxxxxxxax");
  // A text of a megabyte typed into does not take twice its memory.
  EXPECT_LT(box.Text().capacity(), long_text.size() + long_text.size() / 8);
  const auto* room = box.Text().data();
  box.UserReplace(box.Text().size(), 0, u"end", 0, 0);
  EXPECT_EQ(box.Text().data(), room);  // the room taken is used before it grows again
  EXPECT_EQ(box.Text().substr(box.Text().size() - 4), u"xend");
  box.UserReplace(0, box.Text().size(), u"", 0, 0);
  EXPECT_EQ(box.Text(), u"");
}

}  // namespace
}  // namespace bextu
