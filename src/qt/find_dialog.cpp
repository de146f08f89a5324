/*
 * Builds the dialog's widgets from the form's controls and sends their clicks back to the form's
 * handlers. A frame is placed before its contents, because its widget is their parent. The views
 * that place() returns are kept for the header's accessors, and the position goes back to the form
 * in twips.
 */
#include "qt/find_dialog.h"

#include <algorithm>
#include <array>

#include "qt/twips.h"
#include "search/frm_find.h"

namespace bextu {

FindDialog::FindDialog(FrmFind& model, Skin& skin) : ModalDialog(model, skin), model_(model) {
  LabelView& findString = place<LabelView>(model_.lblFindString, this);
  cmbFindString_ =
      &place<ComboBoxView>(model_.cmbFindString, this, [this] { model_.cmbFindString_Click(); });
  findString.labels(*cmbFindString_);
  chkRegex_ = &place<CheckBoxView>(model_.chkRegex, this, [] {});

  // The frames have no caption; assistive tools name them, since the two check boxes read alike.
  QWidget* scopes = place<FrameView>(model_.fraFindMode, this).widget();
  scopes->setAccessibleName(QString::fromUtf8("検索範囲"));
  // Placed from the top down, so that Tab visits them in the order in which they stand.
  std::array<size_t, 3> topDown{0, 1, 2};
  // Indices are sorted, not the buttons: Tops of 600, 120 and 360 give the order 1, 2, 0, while
  // each view still goes into the slot of its model index.
  std::ranges::sort(topDown, {}, [this](size_t i) { return model_.optFindMode[i].Top; });
  for (const size_t i : topDown) {
    const auto index = static_cast<int16_t>(i);
    optFindMode_[i] =
        &place<OptionButtonView>(model_.optFindMode[i], scopes, std::span(model_.optFindMode),
                                 [this, index] { model_.optFindMode_Click(index); });
  }

  QWidget* stepwise = place<FrameView>(model_.frmFind1, this).widget();
  stepwise->setAccessibleName(QString::fromUtf8("次・前を検索"));
  chkFindClip_ =
      &place<CheckBoxView>(model_.chkFindClip, stepwise, [this] { model_.chkFindClip_Click(); });
  QWidget* all = place<FrameView>(model_.frmFind2, this).widget();
  all->setAccessibleName(QString::fromUtf8("全ページを検索"));
  place<CheckBoxView>(model_.ChkDummyFindMode, all, [] {});

  for (size_t i = 0; i < cmdFind_.size(); ++i) {
    // The click handlers capture this by value, since the loop is over when a click arrives.
    const auto index = static_cast<int16_t>(i);
    QWidget* parent = index == FindButton::All      ? all
                      : index == FindButton::Cancel ? static_cast<QWidget*>(this)
                                                    : stepwise;
    cmdFind_[i] = &place<ButtonView>(model_.cmdFind[i], parent,
                                     [this, index] { model_.cmdFind_Click(index); });
  }
}

void FindDialog::moveEvent(QMoveEvent* event) {
  ModalDialog::moveEvent(event);
  // Moves made while the dialog is hidden are not stored, so they leave the form's Left and Top as
  // they were.
  if (!isVisible()) return;
  model_.Left = ToTwips(pos().x());
  model_.Top = ToTwips(pos().y());
}

}  // namespace bextu
