/*
 * Shows a centred splash window and, from its timer, hands over to the main window. Loading fits
 * the form and its labels to the picture; activation starts the one-second timer. The tick sets
 * the program up if no settings path is known yet, places and shows the main window, then unloads
 * the splash.
 */
#include "app/frm_title.h"

#include <algorithm>

#include "app/startup.h"
#include "state/app_state.h"
#include "state/program_info.h"

namespace bextu {
namespace {

constexpr int32_t kDesignWidth = 4665;
constexpr int32_t kDesignHeight = 2985;
constexpr int32_t kVersionDesignTop = 1920;

}  // namespace

FrmTitle::FrmTitle(AppState& s) : s_(s) {
  Caption = u"BexTU";
  Width = ScaleWidth = kDesignWidth;
  Height = ScaleHeight = kDesignHeight;
  imgTitle.Move(0, 0, 4800, 3000);
  lblVersion.Move(0, kVersionDesignTop, kDesignWidth, 375);
  lblCopyright.Move(0, 2640, kDesignWidth, 255);
}

void FrmTitle::Form_Load() {
  lblVersion.Caption = kVersionLine;
  lblCopyright.Caption = kNoticeLine;
  // Kept before Height changes, as the version label's top scales by new over old height: 1920 *
  // 3000 / 2985 gives 1929.
  int32_t h0 = Height;
  Height = ScaleHeight = imgTitle.Height;
  Width = ScaleWidth = imgTitle.Width;
  Top = (s_.platform.ScreenHeight() - Height) / 2;
  Left = (s_.platform.ScreenWidth() - Width) / 2;
  lblVersion.Move(0, lblVersion.Top * Height / h0, ScaleWidth, ScaleHeight);
  lblCopyright.Move(0, imgTitle.Top + imgTitle.Height - s_.platform.TextHeight(font), ScaleWidth,
                    ScaleHeight);
  Visible = true;
}

void FrmTitle::Form_Activate() {
  timShowTitle.Interval = 1000;
}

void FrmTitle::Form_Unload() {
  timShowTitle.Interval = 0;
  Hide();
  Loaded = false;
}

void FrmTitle::timShowTitle_Timer() {
  // Comes before the sizes below are read from the settings.
  if (s_.iniPath.empty()) InitProgram(s_);
  FrmArticle& w = s_.frmArticle;
  const Settings& t = s_.settings;
  int32_t screenW = s_.platform.ScreenWidth();
  int32_t screenH = s_.platform.ScreenHeight();
  w.Width = std::min<int32_t>(t.windowWidth, screenW);
  w.Height = std::min<int32_t>(t.windowHeight, screenH);
  if (t.newWindowSize == -1) {
    // Keeps the window on the screen: at 900 with size 400 on a screen of 1200 it moves to 800.
    // The size is capped above, so screen - size is not negative.
    auto place = [](int32_t at, int32_t size, int32_t screen) {
      if (at < 0) return 0;
      if (at + size > screen) return screen - size;
      return at;
    };
    w.Top = place(t.windowTop, w.Height, screenH);
    w.Left = place(t.windowLeft, w.Width, screenW);
  } else {
    w.Top = (screenH - w.Height) / 2;
    w.Left = (screenW - w.Width) / 2;
  }
  w.Visible = true;
  // Stops the timer too, so the tick does not repeat.
  Form_Unload();
}

}  // namespace bextu
