// The kit's views of choices: the check box, the option button of a group and the list box.
// Each copies the user's choice into its model and then runs the form's Click handler.
#pragma once

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <span>
#include <string>
#include <vector>

#include "qt/control_views.h"

namespace bextu {

// A check box; a click toggles Value and runs `click`.
class CheckBoxView : public ViewOf<CheckBox, QCheckBox> {
 public:
  CheckBoxView(CheckBox& model, Skin& skin, QWidget* parent, std::function<void()> click);
  void render() override;

 private:
  Skin& skin_;
  std::function<void()> click_;
};

// One option button of `group` (the buttons of its frame, `model` among them); a click selects
// it, clears the others and runs `click`. Place the group's buttons in the frame's widget.
class OptionButtonView : public ViewOf<OptionButton, QRadioButton> {
 public:
  OptionButtonView(OptionButton& model, Skin& skin, QWidget* parent, std::span<OptionButton> group,
                   std::function<void()> click);
  void render() override;

 private:
  Skin& skin_;
  std::span<OptionButton> group_;
  std::function<void()> click_;
};

// A list box; choosing a line (by mouse or keys) sets ListIndex and runs `click`. The focus
// coming into the list chooses nothing.
class ListBoxView : public ViewOf<ListBox, QListWidget> {
 public:
  ListBoxView(ListBox& model, Skin& skin, QWidget* parent, std::function<void()> click);
  void render() override;

 private:
  Skin& skin_;
  std::function<void()> click_;
  std::vector<std::u16string> shownList_;
};

}  // namespace bextu
