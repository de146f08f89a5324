// The controls of the program's windows as plain data: the properties the program reads and sets.
// Geometry is in twips. The skin copies these into widgets and copies the user's changes back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bextu {

struct Font {
  std::u16string name = u"ＭＳ Ｐゴシック";
  float size = 9.0f;  // points
};

enum class MousePointer : int16_t { Default = 0, Hourglass = 11 };

// What every control has: a place, a size and the visible and enabled flags.
struct Control {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool Visible = true;
  bool Enabled = true;

  void Move(int32_t left, int32_t top) {
    Left = left;
    Top = top;
  }
  void Move(int32_t left, int32_t top, int32_t width, int32_t height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
  }
};

// A text box. Putting text into it raises its Change handler, as a user's typing does.
struct TextBox : Control {
  std::function<void()> Change;
  bool Locked = false;
  int16_t Alignment = 0;  // 0 left, 1 right, 2 centre
  bool MultiLine = false;
  Font font;
  int32_t SelStart = 0;   // in UTF-16 units
  int32_t SelLength = 0;  // in UTF-16 units

  const std::u16string& Text() const { return text_; }
  // Counts the changes of the text, one a change, so that a view tells a changed text (and its
  // own edit's) without reading it.
  uint64_t Revision() const { return revision_; }
  // Replaces the whole text; the caret goes to the start, as with a program-set text.
  void SetText(std::u16string text) {
    text_ = std::move(text);
    ++revision_;
    SelStart = 0;
    SelLength = 0;
    if (Change) Change();
  }
  // The user's edit, copied in by the skin: the text and where the caret now is.
  void UserEdit(std::u16string text, int32_t sel_start, int32_t sel_length) {
    text_ = std::move(text);
    ++revision_;
    SelStart = sel_start;
    SelLength = sel_length;
    if (Change) Change();
  }
  // The user's edit of a part, copied in by the skin: `length` units at `from` (both within the
  // text) become `inserted`, in place, and the caret is where the skin says.
  void UserReplace(size_t from, size_t length, std::u16string_view inserted, int32_t sel_start,
                   int32_t sel_length) {
    ReplaceText(from, length, inserted);
    SelStart = sel_start;
    SelLength = sel_length;
    if (Change) Change();
  }
  std::u16string SelText() const {
    if (SelStart < 0 || static_cast<size_t>(SelStart) > text_.size()) return {};
    return text_.substr(static_cast<size_t>(SelStart), static_cast<size_t>(SelLength));
  }
  // Replaces the selection (or inserts at the caret) with `text`; the caret goes after it.
  void SetSelText(std::u16string_view text) {
    const size_t start = std::min(static_cast<size_t>(std::max(SelStart, 0)), text_.size());
    const size_t length =
        std::min(static_cast<size_t>(std::max(SelLength, 0)), text_.size() - start);
    ReplaceText(start, length, text);
    SelStart = static_cast<int32_t>(start + text.size());
    SelLength = 0;
    if (Change) Change();
  }

 protected:
  // Replaces a part of the text in place. Where the room is short it grows by a sixteenth of the
  // text, not twice as a string grows: a text of megabytes edited key by key neither doubles
  // its memory nor is copied at every key.
  void ReplaceText(size_t from, size_t length, std::u16string_view inserted) {
    const size_t size = text_.size() - length + inserted.size();
    if (size > text_.capacity()) {
      std::u16string grown;
      grown.reserve(size + size / 16);
      grown.append(text_, 0, from).append(inserted).append(text_, from + length);
      text_.swap(grown);
    } else {
      text_.replace(from, length, inserted);
    }
    ++revision_;
  }

  std::u16string text_;
  uint64_t revision_ = 0;
};

struct Label : Control {
  std::u16string Caption;
  bool AutoSize = false;
};

struct Image : Control {};

struct Frame : Control {
  std::u16string Caption;
};

struct CommandButton : Control {
  std::u16string Caption;
  bool Default = false;
  bool Cancel = false;
};

// A check box; Value 0 is clear, 1 ticked. The skin raises the form's Click after a user's click.
struct CheckBox : Control {
  std::u16string Caption;
  int16_t Value = 0;
};

// An option button. The buttons of one frame are a group: at most one has Value true.
struct OptionButton : Control {
  std::u16string Caption;
  bool Value = false;
};

// Selects option `index` of a group and clears the others, as a click on it does.
inline void SelectOption(std::span<OptionButton> group, size_t index) {
  for (size_t i = 0; i < group.size(); ++i) group[i].Value = i == index;
}

// A combo box with an editable text part: a text box with a list. Typing or SetText raises
// Change; choosing an entry from the list sets the text without Change and raises the form's
// Click through the skin.
struct ComboBox : TextBox {
  std::vector<std::u16string> List;
  int32_t ListIndex = -1;  // the entry last chosen; -1 after typing

  // Appends an entry to the list.
  void AddItem(std::u16string item) { List.push_back(std::move(item)); }
  // Empties the list; the text stays.
  void Clear() {
    List.clear();
    ListIndex = -1;
  }
  // The user's edit of the text part: no entry is chosen any more.
  void UserEdit(std::u16string text, int32_t sel_start, int32_t sel_length) {
    ListIndex = -1;
    TextBox::UserEdit(std::move(text), sel_start, sel_length);
  }
  // The user chose entry `index` from the list: it becomes the text, without Change.
  void UserChoose(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= List.size()) return;
    ListIndex = index;
    text_ = List[static_cast<size_t>(index)];
    ++revision_;
    SelStart = 0;
    SelLength = static_cast<int32_t>(text_.size());
  }
};

// A list box; ListIndex is the chosen line, -1 for none.
struct ListBox : Control {
  std::vector<std::u16string> List;
  int32_t ListIndex = -1;

  // Appends a line to the list.
  void AddItem(std::u16string item) { List.push_back(std::move(item)); }
  // Empties the list; no line is chosen.
  void Clear() {
    List.clear();
    ListIndex = -1;
  }
};

// A timer ticks every Interval milliseconds while Interval is above 0.
struct Timer {
  int32_t Interval = 0;
  bool Enabled = true;
};

// A menu entry; "&" in the caption marks the access key, "&&" shows one ampersand.
struct MenuItem {
  std::u16string Caption;
  std::u16string Shortcut;  // "Ctrl+E" and the like; empty for none
  bool Enabled = true;
  bool Checked = false;
  bool Visible = true;
};

// A window. Visible is the form's own flag; Loaded says its Load event has run.
struct Form {
  virtual ~Form() = default;

  std::u16string Caption;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t ScaleWidth = 0;   // inner width
  int32_t ScaleHeight = 0;  // inner height
  bool Visible = false;
  bool Enabled = true;
  bool Loaded = false;
  MousePointer Pointer = MousePointer::Default;
  Font font;
  // The control that is to have the focus; the skin moves the focus there when this changes.
  const Control* ActiveControl = nullptr;
  int16_t WindowState = 0;  // 0 normal, 1 minimised, 2 maximised

  // Gives `control` the focus.
  void SetFocus(const Control& control) { ActiveControl = &control; }
  // Hides the form; a modal showing ends with it.
  void Hide() { Visible = false; }
  // Puts the form's top-left corner at `owner`'s, a negative coordinate becoming 0: where a
  // dialog opens over the window that opened it.
  void OpenOver(const Form& owner) {
    Top = std::max(owner.Top, 0);
    Left = std::max(owner.Left, 0);
  }

  // Events the toolkit raises on every form.
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  // The user closes the window by its close box.
  virtual void Form_QueryUnload() {}
};

// Runs a form's Load event if it has not run yet.
inline void EnsureLoaded(Form& form) {
  if (!form.Loaded) {
    form.Loaded = true;
    form.Form_Load();
  }
}

}  // namespace bextu

namespace bextu {

// Key codes and shift bits of the key events, as the skin reports them.
namespace Key {
constexpr int16_t Back = 0x08;
constexpr int16_t Return = 0x0D;
constexpr int16_t PageUp = 0x21;
constexpr int16_t PageDown = 0x22;
constexpr int16_t End = 0x23;
constexpr int16_t Home = 0x24;
constexpr int16_t Left = 0x25;
constexpr int16_t Up = 0x26;
constexpr int16_t Right = 0x27;
constexpr int16_t Down = 0x28;
constexpr int16_t Delete = 0x2E;
constexpr int16_t F1 = 0x70;  // F2..F9 follow in order
constexpr int16_t ShiftMask = 1;
constexpr int16_t CtrlMask = 2;
constexpr int16_t AltMask = 4;
}  // namespace Key

}  // namespace bextu
