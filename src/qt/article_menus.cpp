/*
 * Builds the menu bar from the model's menu entries and keeps the two in step. The constructor
 * walks the model's menus, turns each entry into a Qt action and records the pair in bindings_;
 * render() then goes through those pairs and copies the model's state onto the actions. Choices
 * travel the other way: a signal calls a small closure that runs the matching model handler
 * through ArticleWindow::dispatchUser(). The bindings hold plain pointers to the model's entries,
 * so those entries must stay at their addresses while the menus live.
 */
#include "qt/article_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "qt/article_window.h"
#include "qt/qt_text.h"
#include "state/frm_article.h"
#include "state/menu_entries.h"

namespace bextu {

ArticleMenus::ArticleMenus(ArticleWindow& window) : QObject(&window), window_(window) {
  FrmArticle& m = window.model();
  // Turns a handler member into a closure for a signal. The inner lambdas capture the handler by
  // value and this, not the constructor's locals, because they run long after the constructor has
  // returned.
  auto run = [this](void (FrmArticle::*handler)()) {
    return [this, handler] {
      window_.dispatchUser([this, handler] { (window_.model().*handler)(); });
    };
  };
  auto runIndex = [this](void (FrmArticle::*handler)(int16_t)) {
    return [this, handler](int16_t index) {
      window_.dispatchUser([this, handler, index] { (window_.model().*handler)(index); });
    };
  };

  QMenu* file = addTopMenu(m.mnuFile, run(&FrmArticle::mnuFile_Click));
  addEntries(file, m.mnuFileArray, runIndex(&FrmArticle::mnuFileArray_Click));

  QMenu* edit = addTopMenu(m.mnuEdit, run(&FrmArticle::mnuEdit_Click));
  addEntries(edit, m.mnuEditArray, runIndex(&FrmArticle::mnuEditArray_Click));

  QMenu* find = addTopMenu(m.mnuFind, run(&FrmArticle::mnuFind_Click));
  addEntries(find, m.mnuFindArray, runIndex(&FrmArticle::mnuFindArray_Click));

  QMenu* disp = addTopMenu(m.mnuDisp, run(&FrmArticle::mnuDisp_Click));
  addEntries(addSubmenu(disp, m.mnuDispChg), m.mnuDispArray,
             runIndex(&FrmArticle::mnuDispArray_Click));
  // This entry stands alone, not in an array, and its handler takes no index; the wrapper drops
  // the one that addEntry() passes, so the 0 has no effect.
  addEntry(
      disp, m.mnuDispFollow,
      [follow = run(&FrmArticle::mnuDispFollow_Click)](int16_t) { follow(); }, 0);

  QMenu* opt = addTopMenu(m.mnuOpt, run(&FrmArticle::mnuOpt_Click));
  addEntries(addSubmenu(opt, m.mnuOptArray[OptEntry::ChooseNet]), m.mnuOptModeArray,
             runIndex(&FrmArticle::mnuOptModeArray_Click));
  // Entries 1 and 3 get no handler. They are added one by one between the submenus because the
  // order of these calls is the order on screen.
  addEntry(opt, m.mnuOptArray[1], nullptr, 1);
  addEntries(addSubmenu(opt, m.mnuOptArray[OptEntry::EditMode]), m.mnuOptChgMode,
             runIndex(&FrmArticle::mnuOptChgMode_Click));
  addEntry(opt, m.mnuOptArray[3], nullptr, 3);
  addEntry(opt, m.mnuOptArray[OptEntry::Environment], runIndex(&FrmArticle::mnuOptArray_Click),
           OptEntry::Environment);

  QMenu* help = addTopMenu(m.mnuHelp, nullptr);
  addEntries(help, m.mnuHelpArray, runIndex(&FrmArticle::mnuHelpArray_Click));

  window.addRenderer([this] { render(); });
  render();
}

QMenu* ArticleMenus::addTopMenu(MenuItem& item, Handler onShow) {
  QMenu* menu = window_.menuBar()->addMenu(ToQString(item.Caption));
  bindings_.push_back({&item, menu->menuAction(), {}});
  if (onShow) connect(menu, &QMenu::aboutToShow, this, std::move(onShow));
  return menu;
}

QMenu* ArticleMenus::addSubmenu(QMenu* parent, MenuItem& item) {
  QMenu* menu = parent->addMenu(ToQString(item.Caption));
  bindings_.push_back({&item, menu->menuAction(), {}});
  return menu;
}

template <std::size_t N>
void ArticleMenus::addEntries(QMenu* menu, std::array<MenuItem, N>& items, IndexHandler onChoose) {
  for (std::size_t i = 0; i < N; ++i) addEntry(menu, items[i], onChoose, static_cast<int16_t>(i));
}

void ArticleMenus::addEntry(QMenu* menu, MenuItem& item, const IndexHandler& onChoose,
                            int16_t index) {
  // A separator gets no binding, so render() does not touch it again. Its index still counts in
  // addEntries(): with a separator at 2, the entry after it still reports 3, its place in the
  // model's array.
  if (item.Caption == u"-") {
    menu->addSeparator();
    return;
  }
  QAction* action = menu->addAction(ToQString(item.Caption));
  bindings_.push_back({&item, action, {}});
  if (onChoose) connect(action, &QAction::triggered, this, [onChoose, index] { onChoose(index); });
}

void ArticleMenus::render() {
  for (Binding& b : bindings_) {
    const MenuItem& item = *b.item;
    const QString text = ToQString(item.Caption);
    if (b.action->text() != text) b.action->setText(text);
    b.action->setEnabled(item.Enabled);
    b.action->setVisible(item.Visible);
    // Checkable only while checked, so that an unchecked entry shows no empty check box.
    b.action->setCheckable(item.Checked);
    b.action->setChecked(item.Checked);
    // Parsing a key sequence is dear and the pager renders at every yield: only on a change.
    if (b.shortcut != item.Shortcut) {
      b.shortcut = item.Shortcut;
      b.action->setShortcut(QKeySequence(ToQString(item.Shortcut)));
    }
  }
}

}  // namespace bextu
