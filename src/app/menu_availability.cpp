// What the File, Find and Options menus offer, computed each time one of them drops down. Rules
// run in order, a later one overriding an earlier; entries not named keep the state they had,
// and that state is what their shortcut keys act with until the next drop-down.
#include <string>
#include <string_view>

#include "platform/text.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "state/menu_entries.h"

namespace bextu {
namespace {

// "&" + number + ". " + name, the name's first "&" doubled so that it shows as an ampersand.
std::u16string NetEntryCaption(int number, std::u16string_view name) {
  std::u16string caption(u"&");
  caption += DecimalText(number);
  caption += u". ";
  const std::size_t start = caption.size();
  caption += name;
  std::size_t amp = caption.find(u'&', start);
  if (amp != std::u16string::npos) caption.insert(amp, 1, u'&');
  return caption;
}

}  // namespace

void FrmArticle::mnuFile_Click() {
  using namespace FileEntry;
  for (int i : {Save, SaveAs, SaveClipped, ReadInto, Print}) mnuFileArray[i].Enabled = true;
  if (s_.docState == DocState::None) {
    for (int i : {Save, SaveAs, ReadInto}) mnuFileArray[i].Enabled = false;
  } else if (s_.docState == DocState::Loaded) {
    mnuFileArray[Save].Enabled = false;
  }
  if (s_.clipCount == 0) mnuFileArray[SaveClipped].Enabled = false;
  if (s_.pageCount == 0) mnuFileArray[Print].Enabled = false;
}

void FrmArticle::mnuFind_Click() {
  const bool pages = s_.pageCount > 0;
  using namespace FindEntry;
  for (int i :
       {Find, FindNext, FindPrevious, PageJump, FirstPage, LastPage, RemoveAllClips, ClipAll}) {
    mnuFindArray[i].Enabled = pages;
  }
  if (s_.displayMode == DisplayMode::HeaderList) {
    mnuFindArray[FirstPage].Enabled = false;
    mnuFindArray[LastPage].Enabled = false;
  }
  if (s_.findText.empty()) {
    mnuFindArray[FindNext].Enabled = false;
    mnuFindArray[FindPrevious].Enabled = false;
  }
  if (s_.clipCount == 0) mnuFindArray[RemoveAllClips].Enabled = false;
}

void FrmArticle::mnuOpt_Click() {
  mnuOptArray[OptEntry::EditMode].Enabled = s_.pageCount > 0;
  mnuOptChgMode[EditModeEntry::On].Checked = s_.editEnabled == -1;
  mnuOptChgMode[EditModeEntry::Off].Checked = s_.editEnabled != -1;
  for (int n = 0; n < kNetCount; ++n) {
    MenuItem& entry = mnuOptModeArray[n];
    const std::u16string& name = s_.nets.netName[n];
    entry.Caption = NetEntryCaption(n + 1, name.empty() ? std::u16string_view(u"(non)") : name);
    entry.Enabled = !name.empty();
    entry.Checked = false;
  }
  mnuOptModeArray[s_.currentNet].Checked = true;
}

}  // namespace bextu
