// The Edit menu: captions, availability when it drops down, its text and article commands, and
// its keys Ctrl+E, X, C, V and Y, which act with the state of the last drop-down.
#include "edit/edit_menu.h"

#include <string>

#include "edit/article_commands.h"
#include "edit/commit_edit.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_captions.h"
#include "state/menu_entries.h"

namespace bextu {
namespace {

constexpr std::u16string_view kCutArticle =
    u"現在表示しているアーティクルをクリップボードに切り取ります。";
constexpr std::u16string_view kPasteArticle =
    u"クリップボードの内容をアーティクルとして貼り付けます。";
constexpr std::u16string_view kDeleteArticle = u"現在表示しているアーティクルを削除します。";

bool Confirmed(AppState& s, std::u16string_view text) {
  return s.platform.MessageBox(text, Buttons::OkCancel, Icon::None, u"bexTU") == Answer::Ok;
}

// Every line of the article behind the quote mark, each ending in CR LF.
std::u16string ReplyText(AppState& s) {
  const std::u16string& text = s.frmArticle.Article.Text();
  const int32_t bytes = static_cast<int32_t>(ByteLength(text));
  std::u16string reply;
  int32_t position = 1;
  while (position <= bytes) {
    reply += s.settings.quoteMark;
    reply += NextLine(text, position);
    reply += u"\r\n";
  }
  return reply;
}

// Puts `text` on the emptied clipboard; an empty text leaves it empty.
void ToClipboard(AppState& s, const std::u16string& text) {
  s.platform.ClearClipboard();
  if (!text.empty()) s.platform.SetClipboardText(text);
}

// The text commands change Article only where the user could type into it: with the edit
// function on and the article shown. A shortcut acts with the state of the last drop-down, which
// may be older than a switch of either.
bool ArticleEditable(const AppState& s) {
  return s.editEnabled == -1 && s.displayMode == DisplayMode::Article;
}

}  // namespace

void BuildEditMenu(FrmArticle& w) {
  w.mnuEdit.Caption = u"編集(&E)";
  SetCaptions(w.mnuEditArray, {u"返信用複写(&E)", u"-", u"切り取り(&T)", u"複写(&C)",
                               u"貼り付け(&P)", u"削除(&D)", u"-", u"ｱｰﾃｨｸﾙ切り取り(&R)",
                               u"ｱｰﾃｨｸﾙ複写(&W)", u"ｱｰﾃｨｸﾙ貼り付け(&I)", u"ｱｰﾃｨｸﾙ削除(&Z)"});
  w.mnuEditArray[EditEntry::CopyForReply].Shortcut = u"Ctrl+E";
  w.mnuEditArray[EditEntry::Cut].Shortcut = u"Ctrl+X";
  w.mnuEditArray[EditEntry::Copy].Shortcut = u"Ctrl+C";
  w.mnuEditArray[EditEntry::Paste].Shortcut = u"Ctrl+V";
  w.mnuEditArray[EditEntry::Delete].Shortcut = u"Ctrl+Y";
}

int16_t FrmArticle::EditShortcutEntry(int16_t keyCode, int16_t shift) {
  if ((shift & (Key::ShiftMask | Key::CtrlMask | Key::AltMask)) != Key::CtrlMask) return -1;
  switch (keyCode) {
    case 'E':
      return EditEntry::CopyForReply;
    case 'X':
      return EditEntry::Cut;
    case 'C':
      return EditEntry::Copy;
    case 'V':
      return EditEntry::Paste;
    case 'Y':
      return EditEntry::Delete;
    default:
      return -1;
  }
}

void FrmArticle::mnuEdit_Click() {
  namespace E = EditEntry;
  auto& e = mnuEditArray;
  for (int i : {E::CopyForReply, E::Cut, E::Copy, E::CopyArticle}) e[i].Enabled = true;
  for (int i : {E::Cut, E::Paste, E::Delete, E::CutArticle, E::PasteArticle, E::DeleteArticle}) {
    e[i].Enabled = s_.editEnabled == -1;
  }
  if (s_.displayMode == DisplayMode::Article && Article.SelLength == 0) {
    for (int i : {E::Cut, E::Copy, E::Delete}) e[i].Enabled = false;
  }
  const bool text = s_.platform.ClipboardHasText();
  if (!text || s_.pageCount == 0) e[E::Paste].Enabled = false;
  if (!text || s_.docState == DocState::None) e[E::PasteArticle].Enabled = false;
  if (s_.pageCount == 0) {
    for (int i : {E::CopyForReply, E::CutArticle, E::CopyArticle, E::DeleteArticle})
      e[i].Enabled = false;
  }
  if (s_.displayMode == DisplayMode::HeaderList) {
    for (int i : {E::CopyForReply, E::Cut, E::Paste, E::Delete, E::CutArticle, E::CopyArticle,
                  E::PasteArticle, E::DeleteArticle}) {
      e[i].Enabled = false;
    }
    e[E::Copy].Enabled = txtTitle.SelLength != 0;
  }
}

void FrmArticle::mnuEditArray_Click(int16_t index) {
  Platform& p = s_.platform;
  switch (index) {
    case EditEntry::CopyForReply:
      ToClipboard(s_, ReplyText(s_));
      break;
    case EditEntry::Cut:
      if (!ArticleEditable(s_)) break;
      p.ClearClipboard();
      if (Article.SelLength == 0) break;
      p.SetClipboardText(Article.SelText());
      Article.SetSelText(u"");
      break;
    case EditEntry::Copy:
      p.ClearClipboard();
      for (TextBox* box : {&Article, &txtTitle}) {
        if (!box->Visible || box->SelLength == 0) continue;
        p.SetClipboardText(box->SelText());
        box->SelLength = 0;
        break;
      }
      break;
    case EditEntry::Paste:
      if (p.ClipboardHasText() && ArticleEditable(s_))
        Article.SetSelText(WithCrLf(p.ClipboardText()));
      break;
    case EditEntry::Delete:
      if (Article.SelLength != 0 && ArticleEditable(s_)) Article.SetSelText(u"");
      break;
    case EditEntry::CutArticle:
      if (!Confirmed(s_, kCutArticle)) break;
      ToClipboard(s_, Article.Text());
      DeleteArticle(s_);
      s_.docState = DocState::Changed;
      break;
    case EditEntry::CopyArticle:
      ToClipboard(s_, Article.Text());
      break;
    case EditEntry::PasteArticle:
      if (!p.ClipboardHasText() || !Confirmed(s_, kPasteArticle)) break;
      PasteArticle(s_, p.ClipboardText());
      s_.docState = DocState::Changed;
      break;
    case EditEntry::DeleteArticle:
      if (!Confirmed(s_, kDeleteArticle)) break;
      DeleteArticle(s_);
      s_.docState = DocState::Changed;
      break;
    default:
      break;
  }
}

}  // namespace bextu
