/*
 * Builds the main window, lays it out and records edits of its text. The constructor sets a
 * starting geometry and routes the article box's change event here; activation then takes the
 * fonts from the settings, and resizing recomputes positions from the inner size.
 */
#include "state/frm_article.h"

#include <algorithm>

#include "state/app_state.h"
#include "state/up_calls.h"

namespace bextu {

// Runs while AppState is still being built: platform, declared before frmArticle, can be used
// through s, but settings is not constructed yet.
FrmArticle::FrmArticle(AppState& s) : CommonDialog1(s.platform), s_(s) {
  Caption = u"BexTU";
  Width = ScaleWidth = 7665;
  Height = ScaleHeight = 6330;
  for (TextBox* box : {&Article, &txtTitle}) {
    box->MultiLine = true;
    box->font = Font{u"Terminal", 13.5f};
  }
  Article.Move(0, 1080, 7695, 4815);
  Article.Change = [this] { Article_Change(); };
  txtTitle.Move(0, 0, 7695, 1095);
  txtTitle.Locked = true;
  txtTitle.Visible = false;
  for (int i = 0; i < 8; ++i) Arrow[i].Move(480 * i, 5880, 480, 480);
  imgBackArrow.Move(0, 5400, 3840, 480);
  Information.Caption = u" Page No.";
  Information.AutoSize = true;
  Information.Move(3840, 6120);
  lblPageInfo.Caption = u" 0/0";
  lblPageInfo.Move(4800, 6120, 405, 270);
  imgClip.Move(6000, 5880, 480, 480);
  ImgCheck.Move(6480, 5880, 480, 480);
  ImgCheck.Visible = false;
  BuildMenuTree(*this);
}

FrmArticle::~FrmArticle() = default;

void FrmArticle::SetMousePointer(MousePointer pointer) {
  Pointer = pointer;
  s_.platform.PointerChanged(*this);
}

void FrmArticle::Form_Activate() {
  const Settings& t = s_.settings;
  for (TextBox* box : {&Article, &txtTitle}) {
    box->font.name = t.logFontName;
    box->font.size = t.logFontSize;
  }
}

void FrmArticle::Form_Resize() {
  const int32_t a = Arrow[0].Height;
  // With ScaleHeight 6330 and buttons 480 high, the text gets 5850; a window lower than the strip
  // gives 0, not a negative height.
  const int32_t h = std::max<int32_t>(ScaleHeight - a, 0);
  Article.Move(0, 0, ScaleWidth, h);
  txtTitle.Move(0, 0, ScaleWidth, h);
  const int32_t strip = Article.Top + Article.Height;
  imgBackArrow.Move(0, strip);
  for (int i = 0; i < 8; ++i) Arrow[i].Move(a * i, strip);
  Information.Move(Arrow[7].Left + Arrow[7].Width, strip + a - s_.platform.TextHeight(font),
                   s_.platform.TextWidth(u" Page No.", font), Information.Height);
  lblPageInfo.Move(Information.Left + Information.Width, Information.Top,
                   s_.platform.TextWidth(u"0000/0000", font), a);
  imgClip.Move(lblPageInfo.Left + lblPageInfo.Width, strip);
  ImgCheck.Move(imgClip.Left + imgClip.Width, strip);
}

void FrmArticle::timNoteBox_Timer() {
  if (NoteBoxDue) {
    NoteBoxDue();
  } else {
    // With no hook set, an interval of 0 stops the ticks.
    timNoteBox.Interval = 0;
  }
}

void FrmArticle::Article_Change() {
  // Text put in the box outside edit mode must not mark the document changed; -1 is the flag's
  // true value.
  if (s_.editEnabled == -1) {
    s_.docState = DocState::Changed;
    s_.pageEdited = PendingChange::Unwritten;
    if (ArticleEdited) ArticleEdited();
  }
}

}  // namespace bextu
