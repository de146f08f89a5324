/*
 * Builds the widgets of the settings form: the constructor places a view for each control and
 * binds clicks to the form's handlers. A null handler marks a box whose click changes only its
 * value.
 */
#include "qt/env_dialog.h"

#include "qt/choice_views.h"
#include "qt/text_views.h"
#include "settings/frm_env.h"

namespace bextu {

EnvDialog::EnvDialog(FrmEnv& m, Skin& skin) : ModalDialog(m, skin) {
  place<CheckBoxView>(m.chkBackUp, this, nullptr);
  place<CheckBoxView>(m.chkDefaultEditMode, this, nullptr);
  place<ButtonView>(m.cmdFontChange, this, [&m] { m.cmdFontChange_Click(); });
  place<CheckBoxView>(m.chkTempEnv, this, nullptr);
  place<CheckBoxView>(m.chkNewWindowSize, this, [&m] { m.chkNewWindowSize_Click(); });
  // The label is placed before the argument, its box, is evaluated, so it is created just ahead of
  // the box it names.
  place<LabelView>(m.lblQuoteMark, this).labels(place<LineEditView>(m.txtQuoteMark, this));
  place<LabelView>(m.lblLogFilePattern, this)
      .labels(place<LineEditView>(m.txtLogFilePattern, this));
  place<LabelView>(m.lblDefaultLogDir, this).labels(place<LineEditView>(m.txtDefaultLogDir, this));
  place<LabelView>(m.lblDefaultNet, this).labels(place<ComboBoxView>(m.cmbDefaultNet, this, [&m] {
    m.cmbDefaultNet_Click();
  }));
  place<ButtonView>(m.cmdNetEnv, this, [&m] { m.cmdNetEnv_Click(); });
  for (int16_t i = 0; i < static_cast<int16_t>(m.cmdOKCAN.size()); ++i) {
    // The index is captured by value, since each button must keep its own after the loop has moved
    // on.
    place<ButtonView>(m.cmdOKCAN[static_cast<size_t>(i)], this, [&m, i] { m.cmdOKCAN_Click(i); });
  }
}

}  // namespace bextu
