// NewNetDialog: the new-net dialog's widgets, mirroring FrmNewNet.
#pragma once

#include "qt/modal_dialog.h"

namespace bextu {

class FrmNewNet;

class NewNetDialog : public ModalDialog {
 public:
  NewNetDialog(FrmNewNet& model, Skin& skin);
};

}  // namespace bextu
