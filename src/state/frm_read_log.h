// FrmReadLog: the paging dialog; it pages the pending log, shows the count and offers Cancel.
// Declared here, below its handlers in view/, because the pager writes the page count on it
// while it reads.
#pragma once

#include "platform/controls.h"

namespace bextu {

struct AppState;

// The control that the pager writes on while it reads: the page count. A base without virtual
// functions, so that the pager reaches it without the form's type information, which is made
// with the form's handlers in view/ (and which a sanitizer's checks of a member access need).
struct ReadLogCount {
  Label lblPageCount;
};

class FrmReadLog : public Form, public ReadLogCount {
 public:
  explicit FrmReadLog(AppState& s);

  Frame Frame1;
  Image ImgHasami1;
  Image ImgHasami2;
  Label lblComment;
  Label lblPageCountTag;
  CommandButton cmdCancel;
  Timer timHasami;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload() override;
  void cmdCancel_Click();
  void timHasami_Timer();

 private:
  AppState& s_;
};

}  // namespace bextu
