/*
 * Binds views to the controls of FrmNetEnv and sends their events to its handlers; rendering,
 * focus, Enter and Escape come from ModalDialog. The handlers hold the model by reference, so it
 * must live as long as they can run.
 */
#include "qt/net_env_dialog.h"

#include "qt/choice_views.h"
#include "qt/text_views.h"
#include "settings/frm_net_env.h"

namespace bextu {

NetEnvDialog::NetEnvDialog(FrmNetEnv& m, Skin& skin) : ModalDialog(m, skin) {
  place<LabelView>(m.lblNetName, this).labels(place<ComboBoxView>(m.cmbNetName, this, [&m] {
    m.cmbNetName_Click();
  }));
  for (int16_t i = 0; i < 2; ++i) {
    // `i` is captured by value, because each click runs long after the loop variable is gone.
    place<ButtonView>(m.cmdNewNet[static_cast<size_t>(i)], this, [&m, i] { m.cmdNewNet_Click(i); });
  }
  place<LabelView>(m.lblLogFilePrefix, this).labels(place<LineEditView>(m.txtLogFilePrefix, this));
  place<LabelView>(m.lblSeparetior, this).labels(place<ListBoxView>(m.lstSeparator, this, [&m] {
    m.lstSeparator_Click();
  }));
  for (int16_t i = 0; i < 2; ++i) {
    place<ButtonView>(m.cmdSepEdit[static_cast<size_t>(i)], this,
                      [&m, i] { m.cmdSepEdit_Click(i); });
  }
  LabelView& separatorEdit = place<LabelView>(m.lblSeparatorEdit, this);
  LineEditView& separator = place<LineEditView>(m.txtSeparatorEdit, this);
  separatorEdit.labels(separator);
  // `code` comes by reference: when the handler sets it to 0, ModalDialog counts the key as taken
  // and skips its own Enter and Escape handling.
  separator.KeyDown = [&m](int16_t& code, int16_t shift) {
    m.txtSeparatorEdit_KeyDown(code, shift);
  };
  place<ButtonView>(m.cmdOK, this, [&m] { m.cmdOK_Click(0); });
  place<ButtonView>(m.cmdCancel, this, [&m] { m.cmdCancel_Click(1); });
}

}  // namespace bextu
