/*
 * Checks the views that tie a dialog's widgets to its form model. render() carries the model into
 * the widgets, while clicks, keys and selections change the model and run handlers. The handlers
 * append to the form's event list, so a test can tell what ran, in what order and how often. Key
 * events are sent straight to a widget; tests that depend on the focus first show the dialog and
 * wait until it is active.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "qt/choice_views.h"
#include "qt/modal_dialog.h"
#include "qt/qt_text.h"
#include "qt/text_views.h"
#include "qt/twips.h"
#include "qt_test_support.h"

namespace bextu {
namespace {

// A form with one control of each kind; its handlers record what ran.
class KitForm : public Form {
 public:
  KitForm() {
    Caption = u"bexTU:キット";
    font = Font{u"ＭＳ Ｐゴシック", 11.0f};
    ScaleWidth = 6000;
    ScaleHeight = 6000;
    ok.Caption = u"&OK";
    ok.Default = true;
    ok.Move(4000, 120, 1200, 375);
    cancel.Caption = u"ｷｬﾝｾﾙ(&C)";
    cancel.Cancel = true;
    cancel.Move(4000, 600, 1200, 375);
    label.Caption = u"ラベル";
    label.Move(120, 120, 1500, 240);
    // Alignment 1 sets the text to the right, as the first test checks.
    line.Alignment = 1;
    line.Move(120, 480, 1500, 300);
    // Change handlers sit on the model, while the click handlers are given to the views in
    // KitDialog; both write to the same list.
    line.Change = [this] { events.push_back("line change"); };
    box.Move(120, 900, 1500, 900);
    check.Caption = u"チェック";
    check.Move(120, 1900, 1500, 300);
    frame.Caption = u"範囲";
    frame.Move(120, 2300, 3000, 1200);
    for (size_t i = 0; i < options.size(); ++i) {
      options[i].Caption = i == 0 ? u"前" : u"後";
      // The tops are 240 and 640, counted from the frame's corner because the frame is the
      // buttons' parent.
      options[i].Move(120, 240 + 400 * static_cast<int32_t>(i), 2000, 300);
    }
    SelectOption(options, 0);
    combo.List = {u"alpha", u"beta"};
    combo.Move(120, 3600, 2000, 300);
    combo.Change = [this] { events.push_back("combo change"); };
    list.List = {u"one", u"two", u"three"};
    list.Move(120, 4000, 2000, 1200);
    image.Move(3500, 4000, 480, 480);
  }
  void Form_QueryUnload() override { events.push_back("query unload"); }

  CommandButton ok, cancel;
  Label label;
  TextBox line, box;
  CheckBox check;
  Frame frame;
  std::array<OptionButton, 2> options;
  ComboBox combo;
  ListBox list;
  Image image;
  std::vector<std::string> events;
};

class KitDialog : public ModalDialog {
 public:
  // place() pairs a model control with its view under the given parent. The option buttons also
  // get the whole array, since choosing one has to clear the other.
  KitDialog(KitForm& m, Skin& skin)
      : ModalDialog(m, skin),
        ok(place<ButtonView>(m.ok, this, [&m] { m.events.push_back("ok"); })),
        cancel(place<ButtonView>(m.cancel, this, [&m] { m.events.push_back("cancel"); })),
        label(place<LabelView>(m.label, this)),
        line(place<LineEditView>(m.line, this)),
        box(place<TextBoxView>(m.box, this)),
        check(place<CheckBoxView>(m.check, this, [&m] { m.events.push_back("check"); })),
        frame(place<FrameView>(m.frame, this)),
        option0(place<OptionButtonView>(m.options[0], frame.widget(), m.options,
                                        [&m] { m.events.push_back("option 0"); })),
        option1(place<OptionButtonView>(m.options[1], frame.widget(), m.options,
                                        [&m] { m.events.push_back("option 1"); })),
        combo(place<ComboBoxView>(m.combo, this, [&m] { m.events.push_back("combo click"); })),
        list(place<ListBoxView>(m.list, this, [&m] { m.events.push_back("list click"); })),
        image(place<ImageView>(m.image, this, [](QSize size) { return QPixmap(size); })) {}

  ButtonView& ok;
  ButtonView& cancel;
  LabelView& label;
  LineEditView& line;
  TextBoxView& box;
  CheckBoxView& check;
  // Members are initialised in the order of their declaration, so frame has to stand before the
  // option buttons, whose parent is frame.widget().
  FrameView& frame;
  OptionButtonView& option0;
  OptionButtonView& option1;
  ComboBoxView& combo;
  ListBoxView& list;
  ImageView& image;
};

class DialogKitTest : public testing::Test {
 protected:
  void SetUp() override {
    m.Visible = true;
    dialog.render();
  }
  // A key pressed in `target`, as the user types it there.
  void Key(QWidget* target, int key, const QString& text = {}) {
    // Goes to the widget without passing through the window system, so the dialog need not be
    // shown or active. A box inserts `text`; `key` is what shortcuts and KeyDown handlers go by.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
  }
  // Shows the dialog and waits until it is the active window.
  void ShowActive() {
    dialog.show();
    dialog.activateWindow();
    // Activation is up to the window system and may come later, and a widget has the keyboard
    // focus only in the active window.
    ASSERT_TRUE(test::WaitFor([&] { return dialog.isActiveWindow(); }));
  }

  Skin skin;
  KitForm m;
  // Declared last because it refers to the form and the skin, and so it is also destroyed before
  // them.
  KitDialog dialog{m, skin};
};

TEST_F(DialogKitTest, EveryViewMirrorsItsModel) {
  m.line.SetText(u"12345");
  m.line.SelStart = 1;
  m.line.SelLength = 2;
  m.check.Value = 1;
  SelectOption(m.options, 1);
  // No item of the list reads "typed", so the text has to show without a selected item and without
  // being added to the list.
  m.combo.SetText(u"typed");
  m.list.ListIndex = 2;
  m.label.Caption = u"新しい";
  m.cancel.Enabled = false;
  m.image.Visible = false;
  dialog.render();

  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("bexTU:キット"));
  EXPECT_EQ(dialog.size(), QSize(ToPixels(6000), ToPixels(6000)));
  EXPECT_EQ(dialog.font().pointSizeF(), 11.0);
  EXPECT_TRUE(dialog.ok.widget()->isDefault());
  EXPECT_FALSE(dialog.cancel.widget()->isEnabled());
  EXPECT_EQ(dialog.label.widget()->text(), QString::fromUtf8("新しい"));
  EXPECT_EQ(dialog.line.widget()->text(), "12345");
  // Start 1 and length 2 of "12345" select "23".
  EXPECT_EQ(dialog.line.widget()->selectedText(), "23");
  EXPECT_TRUE(dialog.line.widget()->alignment() & Qt::AlignRight);
  EXPECT_TRUE(dialog.check.widget()->isChecked());
  EXPECT_FALSE(dialog.option0.widget()->isChecked());
  EXPECT_TRUE(dialog.option1.widget()->isChecked());
  EXPECT_EQ(dialog.frame.widget()->title(), QString::fromUtf8("範囲"));
  // Controls placed in a frame take their place relative to it.
  EXPECT_EQ(dialog.option1.widget()->parentWidget(), dialog.frame.widget());
  EXPECT_EQ(dialog.option1.widget()->pos(), QPoint(ToPixels(120), ToPixels(640)));
  ASSERT_EQ(dialog.combo.widget()->count(), 2);
  EXPECT_EQ(dialog.combo.widget()->itemText(1), "beta");
  EXPECT_EQ(dialog.combo.widget()->currentText(), "typed");
  EXPECT_EQ(dialog.list.widget()->count(), 3);
  EXPECT_EQ(dialog.list.widget()->currentRow(), 2);
  EXPECT_TRUE(dialog.image.widget()->isHidden());

  // A program's clearing of every option button shows as such.
  m.options[1].Value = false;
  m.list.Clear();
  dialog.render();
  // Qt does not let setChecked(false) clear the checked button of an exclusive group, so clearing
  // the last one is checked on its own.
  EXPECT_FALSE(dialog.option1.widget()->isChecked());
  EXPECT_EQ(dialog.list.widget()->count(), 0);
}

TEST_F(DialogKitTest, UserEventsReachTheModelThroughTheFormsHandlers) {
  dialog.check.widget()->click();
  EXPECT_EQ(m.check.Value, 1);
  dialog.option1.widget()->click();
  EXPECT_FALSE(m.options[0].Value);
  EXPECT_TRUE(m.options[1].Value);
  // A click on the selected button keeps it selected.
  dialog.option1.widget()->click();
  EXPECT_TRUE(dialog.option1.widget()->isChecked());
  dialog.list.widget()->setCurrentRow(1);
  EXPECT_EQ(m.list.ListIndex, 1);
  // Both clicks on option 1 are recorded, the second one too although it changes no value.
  // Choosing a row of the list counts as a click.
  EXPECT_EQ(m.events, (std::vector<std::string>{"check", "option 1", "option 1", "list click"}));
}

TEST_F(DialogKitTest, TypingAndChoosingReachTheTextModels) {
  Key(dialog.line.widget(), Qt::Key_7, "7");
  Key(dialog.line.widget(), Qt::Key_Period, ".");
  EXPECT_EQ(m.line.Text(), u"7.");
  EXPECT_EQ(m.line.SelStart, 2);
  dialog.line.widget()->setSelection(0, 1);
  EXPECT_EQ(m.line.SelStart, 0);
  EXPECT_EQ(m.line.SelLength, 1);

  // Drops the "line change" entries left by the typing above.
  m.events.clear();
  // Emits the signal Qt gives for a choice from the list. The choice counts as a click and not as
  // a change of the text.
  emit dialog.combo.widget()->activated(1);
  EXPECT_EQ(m.combo.Text(), u"beta");
  EXPECT_EQ(m.combo.ListIndex, 1);
  Key(dialog.combo.widget()->lineEdit(), Qt::Key_X, "x");
  // Typed text is no longer the chosen item, so the index falls back to -1 and Change runs.
  EXPECT_EQ(m.combo.ListIndex, -1);
  EXPECT_EQ(m.events, (std::vector<std::string>{"combo click", "combo change"}));
  EXPECT_EQ(dialog.combo.widget()->count(), 2);  // typing adds nothing to the list
}

// Alt+Z, no button's access key, types nothing into the boxes.
TEST_F(DialogKitTest, AChordWithAltTypesNothingIntoABox) {
  for (QWidget* box : std::initializer_list<QWidget*>{dialog.line.widget(), dialog.box.widget(),
                                                      dialog.combo.widget()->lineEdit()}) {
    SCOPED_TRACE(box->metaObject()->className());
    // The event carries the text "z", so a box that looked at the text alone would insert it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::AltModifier, "z");
    QApplication::sendEvent(box, &press);
  }
  EXPECT_EQ(m.line.Text(), u"");
  EXPECT_EQ(m.box.Text(), u"");
  EXPECT_EQ(m.combo.Text(), u"");
  EXPECT_TRUE(m.events.empty());
}

// Qt takes the focus leaving an editable combo box whose text names an item of its list as a
// choice of that item. Only a choice from the list is a Click.
TEST_F(DialogKitTest, LeavingAComboBoxThatNamesAnItemChoosesNothing) {
  ShowActive();
  QLineEdit* edit = dialog.combo.widget()->lineEdit();
  edit->setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return edit->hasFocus(); }));
  // The key code is the same each time, as only the text is inserted.
  for (const char* typed : {"b", "e", "t", "a"}) Key(edit, Qt::Key_A, typed);
  ASSERT_EQ(m.combo.Text(), u"beta");
  m.events.clear();
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(edit, &tab);
  ASSERT_TRUE(test::WaitFor([&] { return !edit->hasFocus(); }));
  // Signals that come after the loss of focus get their chance before the list is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(m.events, std::vector<std::string>{});
  EXPECT_EQ(m.combo.ListIndex, -1);
  EXPECT_EQ(m.combo.Text(), u"beta");
  // A choice from the list still is one.
  emit dialog.combo.widget()->activated(0);
  EXPECT_EQ(m.events, std::vector<std::string>{"combo click"});
  EXPECT_EQ(m.combo.ListIndex, 0);
  dialog.hide();
}

struct KeyCase {
  const char* name;
  int key;
  // When false, the default button is disabled before the key is sent.
  bool okEnabled;
  std::vector<std::string> events;
};

class DialogKitKeys : public DialogKitTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKitKeys, EnterPressesTheDefaultAndEscapeTheCancelButton) {
  // With OK disabled Enter must do nothing, and above all not fall through to the other button.
  m.ok.Enabled = GetParam().okEnabled;
  dialog.render();
  ShowActive();
  dialog.line.widget()->setFocus();
  Key(dialog.line.widget(), GetParam().key);
  EXPECT_EQ(m.events, GetParam().events);
  EXPECT_TRUE(dialog.isVisible());  // Escape never closes the dialog by itself
  dialog.hide();
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKitKeys,
                         testing::Values(KeyCase{"Return", Qt::Key_Return, true, {"ok"}},
                                         KeyCase{"KeypadEnter", Qt::Key_Enter, true, {"ok"}},
                                         KeyCase{"ReturnOnDisabledOk", Qt::Key_Return, false, {}},
                                         KeyCase{"Escape", Qt::Key_Escape, true, {"cancel"}}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                           // The name becomes part of the test's name, so it has to be unique and
                           // made of letters and digits.
                           return info.param.name;
                         });

TEST_F(DialogKitTest, EscapeWithoutACancelButtonDoesNothing) {
  // No render() follows, so the flag has to be read when the key arrives and not remembered from
  // an earlier render.
  m.cancel.Cancel = false;
  Key(dialog.line.widget(), Qt::Key_Escape);
  // Escape is also sent to the dialog itself, where Qt's own handling would reject it.
  Key(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(m.events.empty());
}

TEST_F(DialogKitTest, AKeyDownThatClearsTheCodeTakesEnter) {
  std::vector<int16_t> seen;
  // The code is passed by reference: setting it to 0 uses the key up before the box or the default
  // button sees it.
  dialog.box.KeyDown = [&](int16_t& code, int16_t) {
    seen.push_back(code);
    code = 0;
  };
  Key(dialog.box.widget(), Qt::Key_Return, "\r");
  Key(dialog.box.widget(), Qt::Key_A, "a");
  EXPECT_EQ(seen, (std::vector<int16_t>{Key::Return, 0x41}));
  EXPECT_TRUE(m.events.empty());
  EXPECT_EQ(m.box.Text(), u"");  // neither key reached the box

  // A combo box hands its keys to its text part: the handler still runs once per key.
  int comboKeys = 0;
  // The first key goes to the combo box, which passes it on, and the second straight to the text
  // part. A handler run at both places would count 3 for these two keys.
  dialog.combo.KeyDown = [&](int16_t&, int16_t) { ++comboKeys; };
  Key(dialog.combo.widget(), Qt::Key_B, "b");
  Key(dialog.combo.widget()->lineEdit(), Qt::Key_C, "c");
  EXPECT_EQ(comboKeys, 2);
  EXPECT_EQ(m.combo.Text(), u"bc");
}

TEST_F(DialogKitTest, EnterOnAFocusedButtonPressesThatButton) {
  ShowActive();
  dialog.cancel.widget()->setFocus();
  // The focused button wins over the default one, so "ok" must not appear.
  Key(dialog.cancel.widget(), Qt::Key_Return);
  EXPECT_EQ(m.events, std::vector<std::string>{"cancel"});
  dialog.hide();
}

TEST_F(DialogKitTest, TheFocusFollowsActiveControlAndTheUsersMoves) {
  std::vector<std::string> focus;
  dialog.line.GotFocus = [&] { focus.push_back("line got"); };
  dialog.line.LostFocus = [&] { focus.push_back("line lost"); };
  ShowActive();
  // The test calls no render() here: dispatch() has to bring the model's new focus to the widget
  // by itself.
  skin.dispatch([&] { m.SetFocus(m.line); });
  EXPECT_TRUE(dialog.line.widget()->hasFocus());
  dialog.combo.widget()->setFocus();
  // The user's move is written back to the model. Otherwise the next SetFocus(m.line) would look
  // like no change and leave the focus in the combo box.
  EXPECT_EQ(m.ActiveControl, &m.combo);
  ASSERT_TRUE(test::WaitFor([&] { return focus.size() == 2; }));
  EXPECT_EQ(focus, (std::vector<std::string>{"line got", "line lost"}));
  // Giving the focus back to a control the user left moves it again.
  skin.dispatch([&] { m.SetFocus(m.line); });
  EXPECT_TRUE(dialog.line.widget()->hasFocus());
  dialog.hide();
}

TEST_F(DialogKitTest, TheCloseBoxGoesToQueryUnload) {
  dialog.show();
  // The form's handler only records the call, so the test hides the dialog itself.
  dialog.close();
  EXPECT_EQ(m.events, std::vector<std::string>{"query unload"});
  dialog.hide();
}

}  // namespace
}  // namespace bextu
