// NetEnvDialog: the net definitions dialog's widgets, mirroring FrmNetEnv.
#pragma once

#include "qt/modal_dialog.h"

namespace bextu {

class FrmNetEnv;

class NetEnvDialog : public ModalDialog {
 public:
  NetEnvDialog(FrmNetEnv& model, Skin& skin);
};

}  // namespace bextu
