// The navigation strip: pressing a button moves, a double click starts the auto-repeat.
#include "navigation/navigation.h"
#include "state/app_state.h"
#include "state/frm_article.h"

namespace bextu {
namespace {

constexpr int32_t kFiveStepInterval = 100;
constexpr int32_t kOneStepInterval = 1000;

void ShowAllArrows(FrmArticle& w) {
  for (Image& arrow : w.Arrow) arrow.Visible = true;
}

}  // namespace

void FrmArticle::Arrow_MouseDown(int16_t index, int16_t button, int16_t) {
  if (s_.pageCount <= 0 || button == 0 || index < 0 || index > 7) return;
  if (index != playArrow) {
    timPlayTimer.Interval = 0;
    playRunning = 0;
    ShowAllArrows(*this);
  }
  Arrow[index].Visible = false;
  MovePage(s_, index);
}

void FrmArticle::Arrow_MouseUp(int16_t index, int16_t button, int16_t) {
  if (s_.pageCount <= 0 || button == 0 || index < 0 || index > 7) return;
  Arrow[index].Visible = true;
}

void FrmArticle::Arrow_DblClick(int16_t index) {
  if (index < Move::BackFive || index > Move::ForwardFive) return;
  const bool fiveSteps = index == Move::BackFive || index == Move::ForwardFive;
  timPlayTimer.Interval = fiveSteps ? kFiveStepInterval : kOneStepInterval;
  playArrow = index;
  playRunning = 0;
  Arrow[index].Visible = false;
}

void FrmArticle::imgBackArrow_Click() {
  if (playRunning == -1) {
    MovePage(s_, Move::Stop);
    return;
  }
  timPlayTimer.Interval = 0;
  playRunning = 0;
  ShowAllArrows(*this);
}

void FrmArticle::timPlayTimer_Timer() {
  // A tick while the window is disabled comes from a yield inside a long operation (the pager
  // re-paging an edit); moving then would work on the page buffer that operation is using.
  if (!Enabled) return;
  if (playRunning != -1) {
    playRunning = -1;
    return;
  }
  const bool goesOn = s_.displayMode == DisplayMode::HeaderList
                          ? s_.headerViewTop > 0 && s_.headerViewTop + 10 < s_.lastPage
                          : s_.currentPage > 0 && s_.currentPage < s_.lastPage;
  if (goesOn) {
    MovePage(s_, playArrow);
    return;
  }
  timPlayTimer.Interval = 0;
  playRunning = 0;
  Arrow[playArrow].Visible = true;
}

}  // namespace bextu
