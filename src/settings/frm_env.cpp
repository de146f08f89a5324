/*
 * Shows the settings in a dialog and writes them back when the user confirms. Form_Load fills the
 * controls and copies the net table to envNets, which the net definitions dialog edits; the font
 * choice waits in chosenFontName and chosenFontSize. OK and the temporary change move all of this
 * into settings and nets, and OK also writes the file. Cancel and the close box just hide the
 * dialog, so the pending copies are never applied.
 */
#include "settings/frm_env.h"

#include "platform/numbers.h"
#include "settings/frm_net_env.h"
#include "settings/net_names.h"
#include "settings/settings_file.h"
#include "state/app_state.h"

namespace bextu {
namespace {

// A font size made whole, halves to even; 0 (never applied) when it does not fit 16 bits.
int16_t WholeSize(float size) {
  return ToInt16(size).value_or(0);
}

// The settings keep a yes as -1 and a box keeps its tick as 1; this and Tick convert between the
// two.
int16_t Flag(const CheckBox& box) {
  return box.Value != 0 ? -1 : 0;
}

int16_t Tick(int16_t flag) {
  return flag == -1 ? 1 : 0;
}

}  // namespace

FrmEnv::FrmEnv(AppState& s) : s_(s) {
  Caption = u"bexTU:環境設定";
  Width = 7200;
  Height = 4605;
  ScaleWidth = 7110;
  ScaleHeight = 4200;
  font.name = u"@ＭＳ Ｐゴシック";

  chkBackUp.Caption = u"ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙを作る";
  chkBackUp.Move(120, 120, 2280, 300);
  chkDefaultEditMode.Caption = u"編集ﾓｰﾄﾞで起動";
  chkDefaultEditMode.Move(2520, 120, 1920, 300);
  cmdFontChange.Caption = u"表示フォント選択(&F)";
  cmdFontChange.Move(4800, 90, 2190, 375);
  chkTempEnv.Caption = u"環境変数tempのﾃﾞｨﾚｸﾄﾘにﾃﾝﾎﾟﾗﾘﾌｧｲﾙを作る";
  chkTempEnv.Move(120, 540, 5280, 300);
  chkNewWindowSize.Caption = u"終了時にWINDOWの位置とサイズを保存";
  chkNewWindowSize.Move(120, 960, 4200, 300);
  lblQuoteMark.Caption = u"引用記号";
  lblQuoteMark.Move(4440, 1005, 900, 255);
  txtQuoteMark.SetText(u"Text1");
  txtQuoteMark.Move(5400, 960, 1590, 330);
  lblLogFilePattern.Caption = u"ﾛｸﾞﾌｧｲﾙ名称のﾊﾟﾀｰﾝ";
  lblLogFilePattern.Move(120, 1470, 2400, 255);
  txtLogFilePattern.SetText(u"*.log");
  txtLogFilePattern.Move(120, 1740, 2400, 330);
  lblDefaultLogDir.Caption = u"ﾛｸﾞﾌｧｲﾙの格納ﾃﾞｨﾚｸﾄﾘ";
  lblDefaultLogDir.Move(2760, 1470, 2400, 255);
  txtDefaultLogDir.SetText(u"Text1");
  txtDefaultLogDir.Move(2760, 1740, 4230, 330);
  lblDefaultNet.Caption = u"デフォルトネット";
  lblDefaultNet.Move(120, 2310, 2400, 255);
  cmbDefaultNet.SetText(u"Combo1");
  cmbDefaultNet.Move(120, 2580, 3000, 330);
  // Hooked up after the placeholder text is set, since SetText raises Change and the handler would
  // already look up the default net. The handler holds this form's address, so the form must stay
  // where it was built.
  cmbDefaultNet.Change = [this] { cmbDefaultNet_Change(); };
  cmdNetEnv.Caption = u"ネット別情報編集(&N)";
  cmdNetEnv.Move(3360, 2558, 2400, 375);
  cmdOKCAN[EnvButton::Ok].Caption = u"OK(&O)";
  cmdOKCAN[EnvButton::Temporary].Caption = u"一時変更(&T)";
  cmdOKCAN[EnvButton::Cancel].Caption = u"ｷｬﾝｾﾙ(&C)";
  cmdOKCAN[EnvButton::Cancel].Default = true;
  for (int i = 0; i < 3; ++i) cmdOKCAN[i].Move(2790 + 1440 * i, 3630, 1320, 375);
}

void FrmEnv::Form_Load() {
  OpenOver(s_.frmArticle);
  const Settings& set = s_.settings;
  txtLogFilePattern.SetText(set.logFilePattern);
  // The default net's index must lie within the table here; it is used unchecked.
  cmbDefaultNet.SetText(s_.nets.netName[set.defaultNet]);
  chkBackUp.Value = Tick(set.logBackUp);
  chkDefaultEditMode.Value = Tick(set.defaultEditMode);
  chkTempEnv.Value = Tick(set.tempEnv);
  chkNewWindowSize.Value = Tick(set.newWindowSize);
  cmdOKCAN[EnvButton::Temporary].Enabled = set.newWindowSize != -1;
  const int32_t line = s_.platform.TextHeight(font);
  for (TextBox* box : {&txtLogFilePattern, &txtQuoteMark, &txtDefaultLogDir}) box->Height = line;
  txtQuoteMark.SetText(set.quoteMark);
  txtDefaultLogDir.SetText(set.defaultLogDir);
  // The working copy starts afresh at each load, so net edits from an earlier, cancelled use are
  // gone.
  s_.envNets = s_.nets;
  FillNetNames(cmbDefaultNet, s_.nets);
  // Preset to the current font, so confirming without opening the font dialog keeps the name.
  chosenFontName = set.logFontName;
  chosenFontSize = WholeSize(set.logFontSize);
  CommonDialog& dialog = s_.frmArticle.CommonDialog1;
  dialog.FontName = set.logFontName;
  dialog.FontSize = set.logFontSize;
}

void FrmEnv::Form_QueryUnload() {
  Hide();
}

void FrmEnv::cmbDefaultNet_Change() {
  // Setting the text raises Change again; once it names the default net nothing is left to do.
  const std::u16string& name = s_.nets.netName[s_.settings.defaultNet];
  if (cmbDefaultNet.Text() != name) cmbDefaultNet.SetText(name);
}

void FrmEnv::cmbDefaultNet_Click() {
  SetFocus(cmdOKCAN[EnvButton::Ok]);
}

void FrmEnv::chkNewWindowSize_Click() {
  cmdOKCAN[EnvButton::Temporary].Enabled = chkNewWindowSize.Value == 0;
}

void FrmEnv::cmdFontChange_Click() {
  CommonDialog& dialog = s_.frmArticle.CommonDialog1;
  dialog.Flags = CommonDialog::kScreenFonts;
  (void)dialog.ShowFont();  // a cancel keeps the font preset
  // Kept in the form for now; the settings get the font in cmdOKCAN_Click.
  chosenFontName = dialog.FontName;
  chosenFontSize = WholeSize(dialog.FontSize);
}

void FrmEnv::cmdNetEnv_Click() {
  // Makes the net definitions dialog open on the net shown in the box; a name that is not in the
  // table leaves selectedNet as it was.
  if (const auto n = NetIndex(s_.nets, cmbDefaultNet.Text())) s_.selectedNet = *n;
  FrmNetEnv nets(s_, this);
  EnsureLoaded(nets);
  s_.platform.ShowModal(nets);
}

void FrmEnv::cmdOKCAN_Click(int16_t index) {
  if (index == EnvButton::Cancel) {
    Hide();
    return;
  }
  Settings& set = s_.settings;
  set.logFilePattern = txtLogFilePattern.Text();
  set.logBackUp = Flag(chkBackUp);
  set.defaultEditMode = Flag(chkDefaultEditMode);
  set.tempEnv = Flag(chkTempEnv);
  set.newWindowSize = Flag(chkNewWindowSize);
  set.quoteMark = txtQuoteMark.Text();
  set.defaultLogDir = txtDefaultLogDir.Text();
  // Looked up in envNets, the table that becomes current on the next line, so the index fits it
  // and a net just added can be chosen. An unknown name keeps the former default.
  if (const auto n = NetIndex(s_.envNets, cmbDefaultNet.Text())) set.defaultNet = *n;
  s_.nets = s_.envNets;
  if (!chosenFontName.empty() && chosenFontName != set.logFontName) {
    set.logFontName = chosenFontName;
  }
  // A size of 0 marks one that did not fit 16 bits, and the old size stays.
  if (chosenFontSize > 0 && chosenFontSize != set.logFontSize) set.logFontSize = chosenFontSize;
  // Must follow all the assignments, because the file's text is built from settings and nets. A
  // failed write ends the program.
  if (index == EnvButton::Ok) WriteSettingsFile(s_, s_.iniPath);
  Hide();
}

}  // namespace bextu
