/*
 * Drives the arrow buttons through their mouse handlers and calls the timer's handler by hand, so
 * no test waits for real time. A press moves the page and hides the button's image until the
 * release; a double click sets the timer and leaves playRunning at 0. The first tick only changes
 * it to -1, and later ticks move or stop, with an Interval of 0 once no repeat is on. Tests that
 * call Arrow_DblClick alone skip the move of the press.
 */
#include <gtest/gtest.h>

#include "navigation/display_switch.h"
#include "navigation/navigation.h"
#include "support/document_fixture.h"
#include "view/header_view.h"

namespace bextu {
namespace {

constexpr int16_t kLeftButton = 1;

class ArrowStripTest : public DocumentTest {
 protected:
  FrmArticle& w = s.frmArticle;

  int HiddenArrows() const {
    int hidden = 0;
    for (const Image& arrow : w.Arrow) hidden += !arrow.Visible;
    return hidden;
  }
  // The user's double click on a button: press, release, double click, release.
  void DoubleClick(int16_t index) {
    // Only this first press moves the page: the double click takes the place of the second press
    // and starts the timer, and the last release leaves the repeat on.
    w.Arrow_MouseDown(index, kLeftButton, 0);
    w.Arrow_MouseUp(index, kLeftButton, 0);
    w.Arrow_DblClick(index);
    w.Arrow_MouseUp(index, kLeftButton, 0);
  }
};

TEST_F(ArrowStripTest, PressingAButtonShowsItPressedAndMoves) {
  LoadArticles(10);
  w.Arrow_MouseDown(Move::Next, kLeftButton, 0);
  EXPECT_FALSE(w.Arrow[Move::Next].Visible);
  EXPECT_EQ(HiddenArrows(), 1);
  EXPECT_EQ(s.currentPage, 1);
  w.Arrow_MouseUp(Move::Next, kLeftButton, 0);
  EXPECT_EQ(HiddenArrows(), 0);
}

TEST_F(ArrowStripTest, NoButtonOrNoPagesDoesNothing) {
  w.Arrow_MouseDown(Move::Next, kLeftButton, 0);
  EXPECT_EQ(HiddenArrows(), 0);
  LoadArticles(10);
  w.Arrow_MouseDown(Move::Next, 0, 0);
  EXPECT_EQ(HiddenArrows(), 0);
  EXPECT_EQ(s.currentPage, 0);
  // Hidden by hand, so that a release without a button can be seen to leave the image as it is.
  w.Arrow[Move::Next].Visible = false;
  w.Arrow_MouseUp(Move::Next, 0, 0);
  EXPECT_FALSE(w.Arrow[Move::Next].Visible);
}

TEST_F(ArrowStripTest, ADoubleClickStartsTheRepeatWhichArmsOnItsFirstTick) {
  LoadArticles(10);
  struct Case {
    int16_t index;
    int32_t interval;
  };
  for (Case c : {Case{0, 100}, Case{1, 1000}, Case{2, 1000}, Case{3, 100}}) {
    // Ends the repeat of the case before, whose timer is still set, so that each index starts with
    // its button shown.
    w.imgBackArrow_Click();
    Show(5);
    w.Arrow_DblClick(c.index);
    EXPECT_EQ(w.timPlayTimer.Interval, c.interval) << c.index;
    EXPECT_EQ(w.playArrow, c.index);
    EXPECT_EQ(w.playRunning, 0);
    EXPECT_FALSE(w.Arrow[c.index].Visible);
  }
  for (int16_t index : {4, 5, 6, 7}) {
    w.imgBackArrow_Click();
    w.Arrow_DblClick(index);
    EXPECT_EQ(w.timPlayTimer.Interval, 0) << index;
    EXPECT_EQ(HiddenArrows(), 0);
  }
}

TEST_F(ArrowStripTest, TheRepeatMovesFromTheSecondTickAndStopsAtTheEnd) {
  LoadArticles(6);
  Show(2);
  DoubleClick(Move::Next);  // the press moved to position 3
  EXPECT_EQ(s.currentPage, 3);
  w.timPlayTimer_Timer();
  EXPECT_EQ(w.playRunning, -1);
  EXPECT_EQ(s.currentPage, 3);
  w.timPlayTimer_Timer();
  EXPECT_EQ(s.currentPage, 4);
  w.timPlayTimer_Timer();
  EXPECT_EQ(s.currentPage, 5);
  // Reaching the last page leaves the timer on; the tick after it finds no way on and stops.
  EXPECT_EQ(w.timPlayTimer.Interval, 1000);
  w.timPlayTimer_Timer();  // the last page: the repeat stops
  EXPECT_EQ(s.currentPage, 5);
  EXPECT_EQ(w.timPlayTimer.Interval, 0);
  EXPECT_EQ(w.playRunning, 0);
  EXPECT_EQ(HiddenArrows(), 0);
}

TEST_F(ArrowStripTest, TheRepeatBackStopsOnTheFirstPage) {
  LoadArticles(20);
  Show(14);
  DoubleClick(Move::BackFive);
  EXPECT_EQ(s.currentPage, 9);
  w.timPlayTimer_Timer();
  w.timPlayTimer_Timer();
  EXPECT_EQ(s.currentPage, 4);
  // Five back from 4 would be -1, so the move ends at 0; the next tick stops the repeat.
  w.timPlayTimer_Timer();
  EXPECT_EQ(s.currentPage, 0);
  w.timPlayTimer_Timer();
  EXPECT_EQ(w.timPlayTimer.Interval, 0);
}

TEST_F(ArrowStripTest, ASinglePageStopsTheRepeatAtItsFirstCheck) {
  LoadArticles(1);
  DoubleClick(Move::Next);
  w.timPlayTimer_Timer();
  w.timPlayTimer_Timer();
  EXPECT_EQ(w.timPlayTimer.Interval, 0);
  EXPECT_EQ(s.currentPage, 0);
}

// The list shows ten entries at a time. From the group of 0 to 9 the repeat does not move at all:
// the second tick stops it at 5, though 34 pages follow.
TEST_F(ArrowStripTest, InTheHeaderListTheRepeatStopsAtOnceInTheFirstGroup) {
  LoadArticles(40);
  SwitchToHeaderView(s);
  Show(5);
  w.Arrow_DblClick(Move::Next);
  w.timPlayTimer_Timer();
  w.timPlayTimer_Timer();
  EXPECT_EQ(s.currentPage, 5);
  EXPECT_EQ(w.timPlayTimer.Interval, 0);
}

TEST_F(ArrowStripTest, InTheHeaderListTheRepeatRunsWhileTheGroupIsInside) {
  LoadArticles(40);
  Show(12);
  SwitchToHeaderView(s);
  w.Arrow_DblClick(Move::ForwardFive);
  w.timPlayTimer_Timer();
  w.timPlayTimer_Timer();
  EXPECT_EQ(s.currentPage, 17);
  w.timPlayTimer_Timer();
  EXPECT_EQ(s.currentPage, 22);
  EXPECT_EQ(s.headerViewTop, 20);
  w.timPlayTimer_Timer();
  EXPECT_EQ(s.currentPage, 27);
  w.timPlayTimer_Timer();  // group 20: 30 is below lastPage 39, so it goes on
  EXPECT_EQ(s.currentPage, 32);
  w.timPlayTimer_Timer();  // group 30: 40 is not below 39, so it stops
  // Five more would give 37, still a page, but the check goes by the group, so the repeat ends
  // short of the last page.
  EXPECT_EQ(s.currentPage, 32);
  EXPECT_EQ(w.timPlayTimer.Interval, 0);
}

TEST_F(ArrowStripTest, AStripClickBeforeTheFirstTickStopsTheRepeat) {
  LoadArticles(10);
  Show(4);
  w.Arrow_DblClick(Move::Next);
  w.imgBackArrow_Click();
  EXPECT_EQ(w.timPlayTimer.Interval, 0);
  EXPECT_EQ(w.playRunning, 0);
  EXPECT_EQ(HiddenArrows(), 0);
  EXPECT_EQ(s.currentPage, 4);
}

TEST_F(ArrowStripTest, AStripClickWhileRunningStopsThroughTheStopMove) {
  LoadArticles(10);
  Show(4);
  w.Arrow_DblClick(Move::Next);
  w.timPlayTimer_Timer();
  ASSERT_EQ(w.playRunning, -1);
  w.imgBackArrow_Click();
  EXPECT_EQ(w.timPlayTimer.Interval, 0);
  EXPECT_EQ(w.playRunning, 0);
  EXPECT_TRUE(w.Arrow[Move::Next].Visible);
  EXPECT_EQ(s.currentPage, 4);
}

TEST_F(ArrowStripTest, TheStopButtonStopsTheRepeat) {
  LoadArticles(10);
  Show(4);
  w.Arrow_DblClick(Move::Next);
  w.timPlayTimer_Timer();
  w.Arrow_MouseDown(Move::Stop, kLeftButton, 0);
  w.Arrow_MouseUp(Move::Stop, kLeftButton, 0);
  EXPECT_EQ(w.timPlayTimer.Interval, 0);
  EXPECT_EQ(HiddenArrows(), 0);
}

TEST_F(ArrowStripTest, AnotherButtonStopsTheRepeatAndTheSameOneMovesOnce) {
  LoadArticles(10);
  Show(4);
  w.Arrow_DblClick(Move::Next);
  w.timPlayTimer_Timer();
  // The same button makes one move, from 4 to 5, and the timer and playRunning stay as they were.
  w.Arrow_MouseDown(Move::Next, kLeftButton, 0);
  EXPECT_EQ(s.currentPage, 5);
  EXPECT_EQ(w.timPlayTimer.Interval, 1000);
  EXPECT_EQ(w.playRunning, -1);
  w.Arrow_MouseUp(Move::Next, kLeftButton, 0);

  w.Arrow_MouseDown(Move::Previous, kLeftButton, 0);
  EXPECT_EQ(s.currentPage, 4);
  EXPECT_EQ(w.timPlayTimer.Interval, 0);
  EXPECT_EQ(w.playRunning, 0);
  // One hidden image: the repeat's own button is shown again and only the newly pressed one is
  // down.
  EXPECT_EQ(HiddenArrows(), 1);
  EXPECT_FALSE(w.Arrow[Move::Previous].Visible);
}

TEST_F(ArrowStripTest, ATickWhileTheWindowIsDisabledIsSkipped) {
  LoadArticles(10);
  Show(4);
  w.Arrow_DblClick(Move::Next);
  w.timPlayTimer_Timer();
  w.Enabled = false;
  w.timPlayTimer_Timer();
  EXPECT_EQ(s.currentPage, 4);
  w.Enabled = true;
  // The skipped tick neither stopped the repeat nor disarmed it, so this one moves at once from 4
  // to 5.
  w.timPlayTimer_Timer();
  EXPECT_EQ(s.currentPage, 5);
}

}  // namespace
}  // namespace bextu
