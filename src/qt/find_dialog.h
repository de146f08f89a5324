// FindDialog: the find dialog's widgets, mirroring FrmFind. The form outlives the dialog: a new
// dialog is built for every showing from the form's text, history and choices, and a move of
// the dialog by the user is kept in the form.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "qt/choice_views.h"
#include "qt/modal_dialog.h"
#include "qt/text_views.h"

namespace bextu {

class FrmFind;

class FindDialog : public ModalDialog {
 public:
  FindDialog(FrmFind& model, Skin& skin);

  QComboBox* findString() const { return cmbFindString_->widget(); }
  QRadioButton* scope(int index) const {
    return optFindMode_[static_cast<size_t>(index)]->widget();
  }
  QCheckBox* regexBox() const { return chkRegex_->widget(); }
  QCheckBox* clipBox() const { return chkFindClip_->widget(); }
  QPushButton* button(int index) const { return cmdFind_[static_cast<size_t>(index)]->widget(); }

 protected:
  void moveEvent(QMoveEvent* event) override;

 private:
  FrmFind& model_;
  ComboBoxView* cmbFindString_;
  CheckBoxView* chkRegex_;
  std::array<OptionButtonView*, 3> optFindMode_{};
  CheckBoxView* chkFindClip_;
  std::array<ButtonView*, 4> cmdFind_{};
};

}  // namespace bextu
