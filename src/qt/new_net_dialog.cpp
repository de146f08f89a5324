/*
 * Binds a label, a name box and two indexed buttons to FrmNewNet, whose handlers get the box's
 * keys and the clicks.
 */
#include "qt/new_net_dialog.h"

#include "qt/text_views.h"
#include "settings/frm_new_net.h"

namespace bextu {

NewNetDialog::NewNetDialog(FrmNewNet& m, Skin& skin) : ModalDialog(m, skin) {
  LabelView& name = place<LabelView>(m.lblNewNetName, this);
  LineEditView& box = place<LineEditView>(m.txtNewNetName, this);
  name.labels(box);
  // Setting `code` to 0 in the handler keeps ModalDialog from acting on the key.
  box.KeyDown = [&m](int16_t& code, int16_t shift) { m.txtNewNetName_KeyDown(code, shift); };
  for (int16_t i = 0; i < 2; ++i) {
    place<ButtonView>(m.cmdOKCancel[static_cast<size_t>(i)], this,
                      [&m, i] { m.cmdOKCancel_Click(i); });
  }
}

}  // namespace bextu
