// FrmFind: the find dialog. It stays loaded and hidden between uses, so that its place, its
// history of search strings and its settings last for the run. The controls in a frame have
// their place relative to the frame: the scope buttons in fraFindMode, the clip box and the
// stepwise buttons in frmFind1, the fixed clip box and the all-pages button in frmFind2. A
// history entry is a search string with its regular-expression flag.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/controls.h"

namespace bextu {

struct AppState;

// The indexes of cmdFind.
namespace FindButton {
constexpr int16_t Next = 0;
constexpr int16_t Previous = 1;
constexpr int16_t All = 2;
constexpr int16_t Cancel = 3;
}  // namespace FindButton

class FrmFind : public Form {
 public:
  explicit FrmFind(AppState& s);

  Label lblFindString;
  ComboBox cmbFindString;  // its list is the history, newest last
  CheckBox chkRegex;       // the search string is a regular expression
  Frame fraFindMode;
  std::array<OptionButton, 3> optFindMode;  // 0 header, 1 body, 2 whole article
  Frame frmFind1;
  CheckBox chkFindClip;
  std::array<CommandButton, 4> cmdFind;
  Frame frmFind2;
  CheckBox ChkDummyFindMode;

  // Opens at the main window's top-left corner.
  void Form_Load() override;
  // The focus goes to the search string.
  void Form_Activate() override;
  // The close box unloads the dialog: its history is gone, and the next opening loads it anew.
  void Form_QueryUnload() override;
  // An entry of the history was chosen: the regular-expression box takes the entry's flag.
  void cmbFindString_Click();
  // The scope button `index` was clicked.
  void optFindMode_Click(int16_t index);
  // The clip box was clicked.
  void chkFindClip_Click();
  // Searches forward, backward or all pages with the string typed, or hides the dialog.
  void cmdFind_Click(int16_t index);

  // Selects the scope button `index` and clears the others, as a click on it would.
  void SelectFindMode(int16_t index);

 private:
  // The findRegex flag of history entry `index`; 0 for an entry put in without one.
  int16_t EntryRegex(size_t index) const;

  AppState& s_;
  std::vector<int16_t> historyRegex_;  // the findRegex flag of each history entry
};

}  // namespace bextu
