/*
 * Puts the document state and the article and title boxes back to their empty values, and builds
 * the window caption from that state; CloseDocument does not itself call UpdateCaption, so a
 * caption without the old name needs a call after it.
 */
#include "paging/document.h"

#include "paging/log_follow.h"
#include "paging/page_store.h"
#include "state/app_state.h"

namespace bextu {

void CloseDocument(AppState& s) {
  FrmArticle& w = s.frmArticle;
  EnsureLoaded(w);
  EndFollowing(s);
  ResetPageStore(s);
  s.clipFlag = ClipMark::None;
  s.headerLength = 0;
  s.headerText.clear();
  s.articleText.clear();
  s.currentPage = 0;
  s.shownClip = ClipMark::None;
  s.headerViewTop = -1;
  s.headerEntryCount = 0;
  // An index, not a count: with -1, a loop from page 0 up to lastPage runs zero times.
  s.lastPage = -1;
  s.pageCount = 0;
  s.clipCount = 0;
  s.docName.clear();
  s.docRead.reset();
  s.pendingName.clear();
  s.pendingDir.clear();
  s.displayMode = DisplayMode::Article;
  s.editEnabled = s.settings.defaultEditMode;
  // Only -1 means editable; a default of 0 locks the box.
  w.Article.Locked = s.editEnabled != -1;
  w.Article.SetText(u"");
  w.Article.Enabled = false;
  w.txtTitle.SetText(u"");
  w.Article.Visible = true;
  w.txtTitle.Visible = false;
  s.docState = DocState::None;
  s.pageEdited = PendingChange::None;
  s.clipChanged = PendingChange::None;
}

void UpdateCaption(AppState& s) {
  std::u16string caption = u"bexTU:" + s.nets.netName[s.currentNet];
  // A net named A with log b.log gives "bexTU:A [b.log]"; an empty name drops the brackets too.
  if (!s.docName.empty()) caption += u" [" + s.docName + u"]";
  if (s.follower) caption += u" (追従中)";
  s.frmArticle.Caption = caption;
}

}  // namespace bextu
