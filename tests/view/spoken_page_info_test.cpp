/*
 * Checks that the spoken text is the page label's caption followed by a phrase for each visible
 * indicator, the clip before the search match.
 */
#include <gtest/gtest.h>

#include "state/app_state.h"
#include "support/fake_platform.h"
#include "view/page_view.h"

namespace bextu {
namespace {

TEST(SpokenPageInfoTest, SaysThePageAndTheIndicatorsShown) {
  struct Case {
    bool clip, hit;
    std::u16string spoken;
  };
  const Case cases[] = {
      {false, false, u"ページ 3/12"},
      {true, false, u"ページ 3/12、クリップ付き"},
      {false, true, u"ページ 3/12、検索に一致"},
      {true, true, u"ページ 3/12、クリップ付き、検索に一致"},
  };
  FakePlatform fake;
  AppState s{fake};
  s.frmArticle.lblPageInfo.Caption = u"3/12";
  for (const Case& c : cases) {
    // All cases share one state, so both flags are set each time.
    s.frmArticle.imgClip.Visible = c.clip;
    s.frmArticle.ImgCheck.Visible = c.hit;
    EXPECT_EQ(SpokenPageInfo(s.frmArticle), c.spoken);
  }
}

}  // namespace
}  // namespace bextu
