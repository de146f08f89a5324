// FrmArticle: the main window as a model: the page text, the header list, the navigation strip,
// the indicators and the whole menu bar, with the event handlers of each.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "state/common_dialog.h"

namespace bextu {

struct AppState;

class FrmArticle : public Form {
 public:
  // Builds the window at its design geometry with its menu tree (BuildMenuTree, an up-call).
  explicit FrmArticle(AppState& s);
  // Out of line, so that the form's type information is emitted with its constructor.
  ~FrmArticle() override;
  FrmArticle(const FrmArticle&) = delete;
  FrmArticle& operator=(const FrmArticle&) = delete;

  // Controls.
  TextBox Article;
  TextBox txtTitle;
  std::array<Image, 8> Arrow;
  Image imgBackArrow;
  Label Information;
  Label lblPageInfo;
  Image imgClip;
  Image ImgCheck;
  Timer timPlayTimer;
  Timer timNoteBox;  // ticks while the journal waits to write the box's text
  CommonDialog CommonDialog1;

  // Menus.
  MenuItem mnuFile;
  std::array<MenuItem, 9> mnuFileArray;
  MenuItem mnuEdit;
  std::array<MenuItem, 11> mnuEditArray;
  MenuItem mnuFind;
  std::array<MenuItem, 10> mnuFindArray;
  MenuItem mnuDisp;
  MenuItem mnuDispChg;
  std::array<MenuItem, 2> mnuDispArray;
  MenuItem mnuDispFollow;  // following the log as it grows (beside the original design)
  MenuItem mnuOpt;
  std::array<MenuItem, 5> mnuOptArray;
  std::array<MenuItem, 5> mnuOptModeArray;
  std::array<MenuItem, 2> mnuOptChgMode;
  MenuItem mnuHelp;
  std::array<MenuItem, 3> mnuHelpArray;

  // Auto-repeat of a navigation button.
  int16_t playArrow = 0;
  int16_t playRunning = 0;

  // Sets the window's mouse pointer (the hourglass during long operations) and applies it at once.
  void SetMousePointer(MousePointer pointer);

  // Window events.
  // The caption and the page information; defined in app/frm_article.cpp, an up-call that the
  // document reset makes when it first loads the window (docs/architecture.md).
  void Form_Load() override;
  void Form_GotFocus();
  // Applies the log font to both text boxes.
  void Form_Activate() override;
  // Lays out the text boxes, the button strip and the indicators in the inner area.
  void Form_Resize();
  // Closing the main window ends the program, unless the save the user asked for failed.
  void Form_Unload();
  // Files dropped on the window (not part of the original design): the first is opened as the
  // Open command opens the file chosen in its dialog.
  void Form_DropFiles(const std::vector<std::u16string>& paths);

  // The text box's change: an edit of the shown article.
  void Article_Change();
  // Told of each change of the text in edit mode, so that the journal keeps the text that only
  // the box holds; set by the journal while it records.
  std::function<void()> ArticleEdited;
  // timNoteBox's tick: the journal takes the box's text once the typing has paused; set with
  // ArticleEdited.
  std::function<void()> NoteBoxDue;
  void timNoteBox_Timer();

  // Keys, seen before the focused control (key preview). Setting the key to 0 swallows it.
  void Form_KeyDown(int16_t& keyCode, int16_t shift);
  void Form_KeyUp(int16_t& keyCode, int16_t shift);
  void Form_KeyPress(char16_t& key);
  // The Edit menu entry whose shortcut (Ctrl+E, X, C, V or Y) the key is, or -1.
  static int16_t EditShortcutEntry(int16_t keyCode, int16_t shift);
  // True when the key is one of the desktop's usual keys for a File, Find or Help entry.
  static bool IsDesktopShortcut(int16_t keyCode, int16_t shift);
  // Runs the File, Find or Help entry of such a key when a fresh drop-down offers it.
  void DesktopShortcut_KeyDown(int16_t keyCode, int16_t shift);

  // The navigation strip and its auto-repeat.
  void Arrow_MouseDown(int16_t index, int16_t button, int16_t shift);
  void Arrow_MouseUp(int16_t index, int16_t button, int16_t shift);
  void Arrow_DblClick(int16_t index);
  void imgBackArrow_Click();
  void timPlayTimer_Timer();

  // Menus: a menu's Click runs when it drops down; an array's Click when an entry is chosen.
  void mnuFile_Click();
  void mnuFileArray_Click(int16_t index);
  void mnuEdit_Click();
  void mnuEditArray_Click(int16_t index);
  void mnuFind_Click();
  void mnuFindArray_Click(int16_t index);
  void mnuDisp_Click();
  void mnuDispArray_Click(int16_t index);
  void mnuDispFollow_Click();
  void mnuOpt_Click();
  // Entry 4 opens the environment dialog; the other entries are submenus or separators.
  void mnuOptArray_Click(int16_t index);
  void mnuOptModeArray_Click(int16_t index);
  void mnuOptChgMode_Click(int16_t index);
  void mnuHelpArray_Click(int16_t index);

 private:
  AppState& s_;
};

}  // namespace bextu
