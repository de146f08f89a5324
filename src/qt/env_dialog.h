// EnvDialog: the environment dialog's widgets, mirroring FrmEnv.
#pragma once

#include "qt/modal_dialog.h"

namespace bextu {

class FrmEnv;

class EnvDialog : public ModalDialog {
 public:
  EnvDialog(FrmEnv& model, Skin& skin);
};

}  // namespace bextu
