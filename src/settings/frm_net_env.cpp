/*
 * Edits the net definitions in dialogNets, a private copy of envNets, one net at a time.
 * selectedNet in AppState says which slot the controls show; StoreNet moves the controls into that
 * slot and ShowNet moves the slot into the controls. So StoreNet has to run before selectedNet
 * changes, or the edits would land in another net. OK copies dialogNets to envNets, and the
 * environment dialog decides later whether they become the current nets.
 */
#include "settings/frm_net_env.h"

#include <algorithm>
#include <string>

#include "settings/frm_env.h"
#include "settings/frm_new_net.h"
#include "settings/net_names.h"

namespace bextu {
namespace {

constexpr std::u16string_view kInfoTitle = u"bexTU:Information";

// The list line of a separator, and the separator of a list line.
std::u16string SeparatorLine(const std::u16string& separator) {
  // The list shows an empty separator as a visible marker, and LineSeparator turns it back. A
  // separator typed as exactly that marker is therefore stored as empty.
  return separator.empty() ? std::u16string(kNoSeparator) : separator;
}
std::u16string LineSeparator(const std::u16string& line) {
  return line == kNoSeparator ? std::u16string() : line;
}

}  // namespace

FrmNetEnv::FrmNetEnv(AppState& s, FrmEnv* opener) : s_(s), opener_(opener) {
  Caption = u"bexTU:ネット別情報編集";
  Width = 6585;
  Height = 5820;
  ScaleWidth = 6495;
  ScaleHeight = 5415;
  lblNetName.Caption = u"ネット名称";
  lblNetName.Move(120, 165, 1080, 255);
  cmbNetName.Move(1200, 120, 2520, 330);
  cmdNewNet[NetButton::New].Caption = u"新規追加(&N)";
  cmdNewNet[NetButton::New].Move(3840, 98, 1260, 375);
  cmdNewNet[NetButton::Delete].Caption = u"削除(&D)";
  cmdNewNet[NetButton::Delete].Move(5175, 98, 1200, 375);
  lblLogFilePrefix.Caption = u"ﾛｸﾞﾌｧｲﾙ名のﾌﾟﾘﾌｨｯｸｽ";
  lblLogFilePrefix.Move(120, 645, 2160, 255);
  txtLogFilePrefix.SetText(u"12345678");
  txtLogFilePrefix.Move(2400, 600, 1800, 330);
  lblSeparetior.Caption = u"ｾﾊﾟﾚｰﾀ行の定義";
  lblSeparetior.Move(120, 1110, 2400, 255);
  lstSeparator.Move(120, 1380, 6255, 1530);
  cmdSepEdit[SepEditButton::Edit].Caption = u"↓編集(&E)";
  cmdSepEdit[SepEditButton::Edit].Move(120, 3030, 1500, 375);
  cmdSepEdit[SepEditButton::Confirm].Caption = u"↑確定(&C)";
  cmdSepEdit[SepEditButton::Confirm].Move(1740, 3030, 1500, 375);
  lblSeparatorEdit.Caption = u"ｾﾊﾟﾚｰﾀ行編集ﾎﾞｯｸｽ";
  lblSeparatorEdit.Move(120, 3540, 2400, 255);
  txtSeparatorEdit.SetText(u"Text1");
  txtSeparatorEdit.Move(120, 3810, 6255, 330);
  cmdOK.Caption = u"OK(&O)";
  cmdOK.Move(3795, 4860, 1200, 375);
  cmdCancel.Caption = u"ｷｬﾝｾﾙ(&C)";
  cmdCancel.Cancel = true;
  cmdCancel.Move(5175, 4860, 1200, 375);
}

void FrmNetEnv::Form_Load() {
  OpenOver(s_.frmArticle);
  FillNetNames(cmbNetName, s_.envNets);
  // ShowNet reads dialogNets, so the copy has to be made first.
  dialogNets = s_.envNets;
  ShowNet();
}

void FrmNetEnv::Form_QueryUnload() {
  Hide();
}

void FrmNetEnv::ShowNet() {
  const int n = s_.selectedNet;
  cmbNetName.SetText(dialogNets.netName[n]);
  txtLogFilePrefix.SetText(dialogNets.logFilePrefix[n]);
  lstSeparator.Clear();
  // Adds one line per separator, empty ones included, so that list line k is separator k; StoreNet
  // relies on that count and order.
  for (int k = 0; k < kSeparatorCount; ++k) {
    lstSeparator.AddItem(SeparatorLine(dialogNets.separator[k][n]));
  }
  txtSeparatorEdit.SetText(u"");
}

void FrmNetEnv::StoreNet() {
  // The name is not stored here; TakeNameAndShow does that.
  const int n = s_.selectedNet;
  dialogNets.logFilePrefix[n] = txtLogFilePrefix.Text();
  for (int k = 0; k < kSeparatorCount; ++k) {
    dialogNets.separator[k][n] = LineSeparator(lstSeparator.List[static_cast<size_t>(k)]);
  }
}

void FrmNetEnv::TakeNameAndShow() {
  // Read before the list is rebuilt, as FillNetNames clears the box; ShowNet then puts the name
  // back from the table.
  dialogNets.netName[s_.selectedNet] = cmbNetName.Text();
  FillNetNames(cmbNetName, dialogNets);
  ShowNet();
}

void FrmNetEnv::cmbNetName_Click() {
  // The box already holds the chosen name, but selectedNet still means the net shown until now,
  // whose edits are saved here.
  StoreNet();
  const auto& names = dialogNets.netName;
  // Searches from the end, so of two equal names the later slot wins. A hit at index 3 is 4 steps
  // from rend(), and 4 - 1 gives 3 again.
  const auto found = std::find(names.rbegin(), names.rend(), cmbNetName.Text());
  if (found != names.rend()) s_.selectedNet = static_cast<int16_t>(names.rend() - found - 1);
  ShowNet();
}

void FrmNetEnv::cmdNewNet_Click(int16_t index) {
  auto& names = dialogNets.netName;
  if (index == NetButton::New) {
    // An empty name marks a free slot.
    const auto free = std::find(names.begin(), names.end(), u"");
    if (free == names.end()) {
      s_.platform.MessageBox(u"ネットの定義は５個までです。", Buttons::Ok, Icon::None, kInfoTitle);
      return;
    }
    newNetSlot = static_cast<int16_t>(free - names.begin());
    // Saves the shown net first, because OK in the naming dialog moves selectedNet to the new slot
    // through TakeNewNet. On cancel selectedNet stays, and the same net is shown again below.
    StoreNet();
    FrmNewNet naming(s_, this);
    EnsureLoaded(naming);
    s_.platform.ShowModal(naming);
  } else {
    // The default net has to survive, since settings.defaultNet indexes this table.
    if (s_.selectedNet == s_.settings.defaultNet) {
      s_.platform.MessageBox(u"デフォルトのネット定義を削除することはできません。", Buttons::Ok,
                             Icon::None, kInfoTitle);
      return;
    }
    const int n = s_.selectedNet;
    // The slot is emptied in place and the others do not move, so indexes such as defaultNet stay
    // valid.
    dialogNets.netName[n].clear();
    dialogNets.logFilePrefix[n].clear();
    for (auto& separators : dialogNets.separator) separators[n].clear();
    const auto used = std::find_if(names.begin(), names.end(), [](auto& x) { return !x.empty(); });
    if (used != names.end()) s_.selectedNet = static_cast<int16_t>(used - names.begin());
    // Without this the box would still hold the deleted name, and TakeNameAndShow would give it to
    // the net now selected.
    cmbNetName.SetText(names[s_.selectedNet]);
  }
  TakeNameAndShow();
}

void FrmNetEnv::TakeNewNet(const std::u16string& name) {
  // Only selects the slot and fills the box; the name enters the table in TakeNameAndShow, once
  // the naming dialog has closed.
  s_.selectedNet = newNetSlot;
  cmbNetName.SetText(name);
}

// The pointer leads into the list itself, so writing through it changes the shown line; it must
// not be kept across a refill of the list.
std::u16string* FrmNetEnv::ChosenLine() {
  const int32_t line = lstSeparator.ListIndex;
  if (line < 0 || static_cast<size_t>(line) >= lstSeparator.List.size()) return nullptr;
  return &lstSeparator.List[static_cast<size_t>(line)];
}

void FrmNetEnv::lstSeparator_Click() {
  if (const std::u16string* line = ChosenLine()) txtSeparatorEdit.SetText(LineSeparator(*line));
  SetFocus(cmdSepEdit[SepEditButton::Edit]);
}

void FrmNetEnv::cmdSepEdit_Click(int16_t index) {
  std::u16string* line = ChosenLine();
  if (index == SepEditButton::Edit) {
    txtSeparatorEdit.SetText(line ? LineSeparator(*line) : u"");
    SetFocus(txtSeparatorEdit);
    return;
  }
  // With no line chosen the edit box has nowhere to go, so nothing happens.
  if (!line) return;
  *line = SeparatorLine(txtSeparatorEdit.Text());
}

void FrmNetEnv::txtSeparatorEdit_KeyDown(int16_t& keyCode, int16_t) {
  if (keyCode != Key::Return) return;
  keyCode = 0;  // taken: the focus moves to the button without pressing it
  cmdSepEdit_Click(SepEditButton::Confirm);
  SetFocus(cmdSepEdit[SepEditButton::Confirm]);
}

void FrmNetEnv::cmdOK_Click(int16_t) {
  StoreNet();
  // Only the environment dialog's working copy changes here, not the nets in use.
  s_.envNets = dialogNets;
  if (opener_) {
    ComboBox& box = opener_->cmbDefaultNet;
    FillNetNames(box, s_.envNets);
    box.SetText(s_.envNets.netName[s_.settings.defaultNet]);
  }
  Hide();
}

void FrmNetEnv::cmdCancel_Click(int16_t) {
  Hide();
}

}  // namespace bextu
