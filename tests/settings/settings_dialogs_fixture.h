// The environment dialog and the net definitions dialogs under test: built-in settings, a
// settings file in a folder of its own, and the user's part in each dialog as a callback.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/startup.h"
#include "settings/frm_env.h"
#include "settings/frm_net_env.h"
#include "settings/frm_new_net.h"
#include "state/app_state.h"
#include "state/menu_entries.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace bextu {

class SettingsDialogsTest : public ::testing::Test {
 protected:
  SettingsDialogsTest() : s(platform) {
    SetDefaultSettings(s);
    s.iniPath = dir.folder() + u"bexTU.ini";
    platform.onShowModal = [this](Form& form) {
      if (auto* env = dynamic_cast<FrmEnv*>(&form)) {
        if (onEnv) onEnv(*env);
      } else if (auto* net = dynamic_cast<FrmNetEnv*>(&form)) {
        if (onNetEnv) onNetEnv(*net);
      } else if (auto* name = dynamic_cast<FrmNewNet*>(&form)) {
        if (onNewNet) onNewNet(*name);
      }
    };
  }

  // Opens the environment dialog from the Options menu; `user` plays the user's part.
  void OpenEnv(std::function<void(FrmEnv&)> user) {
    onEnv = std::move(user);
    s.frmArticle.mnuOptArray_Click(OptEntry::Environment);
  }

  // Inside the environment dialog: opens the net definitions dialog.
  void OpenNetEnv(FrmEnv& env, std::function<void(FrmNetEnv&)> user) {
    onNetEnv = std::move(user);
    env.cmdNetEnv_Click();
  }

  // Inside the net definitions dialog: "新規追加(&N)", the new-net dialog answered with `name`
  // (typed, then OK) or cancelled when `name` is empty.
  void AddNet(FrmNetEnv& net, const std::u16string& name) {
    onNewNet = [name](FrmNewNet& dialog) {
      if (name.empty()) {
        dialog.cmdOKCancel_Click(OkCancel::Cancel);
        return;
      }
      dialog.txtNewNetName.UserEdit(name, static_cast<int32_t>(name.size()), 0);
      dialog.cmdOKCancel_Click(OkCancel::Ok);
    };
    net.cmdNewNet_Click(NetButton::New);
  }

  // Inside the net definitions dialog: writes `text` into separator line `line`.
  static void EditLine(FrmNetEnv& net, int16_t line, const std::u16string& text) {
    net.lstSeparator.ListIndex = line;
    net.lstSeparator_Click();
    net.txtSeparatorEdit.UserEdit(text, static_cast<int32_t>(text.size()), 0);
    net.cmdSepEdit_Click(SepEditButton::Confirm);
  }

  // Chooses the item named `name` from a combo box's list, as the user does with the mouse.
  static void ChooseItem(ComboBox& box, const std::u16string& name) {
    for (size_t i = 0; i < box.List.size(); ++i) {
      if (box.List[i] == name) {
        box.UserChoose(static_cast<int32_t>(i));
        return;
      }
    }
    ADD_FAILURE() << "no such item";
  }

  FakePlatform platform;
  TempDir dir;
  AppState s;
  std::function<void(FrmEnv&)> onEnv;
  std::function<void(FrmNetEnv&)> onNetEnv;
  std::function<void(FrmNewNet&)> onNewNet;
};

}  // namespace bextu
