// NetEnvDialog and NewNetDialog: the net definitions dialog and the new-net dialog's widgets,
// mirroring FrmNetEnv and FrmNewNet.
#pragma once

#include "qt/modal_dialog.h"

namespace bextu {

class FrmNetEnv;
class FrmNewNet;

class NetEnvDialog : public ModalDialog {
 public:
  NetEnvDialog(FrmNetEnv& model, Skin& skin);
};

class NewNetDialog : public ModalDialog {
 public:
  NewNetDialog(FrmNewNet& model, Skin& skin);
};

}  // namespace bextu
