// The main window's menu bar, built once from FrmArticle's menu entries. Each menu that drops
// down runs the model's Click handler for it first; each chosen entry runs its array handler.
// The actions mirror the model's captions, checks, enabled states and shortcut keys, so a
// shortcut acts with the state the entry was given at the last drop-down.
#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace bextu {

class ArticleWindow;
struct MenuItem;

class ArticleMenus : public QObject {
 public:
  // Builds the menu bar of `window`, which owns the menus and renders them with itself.
  explicit ArticleMenus(ArticleWindow& window);

  // Copies every menu entry of the model into its action.
  void render();

 private:
  using Handler = std::function<void()>;
  using IndexHandler = std::function<void(int16_t)>;

  // A top-level menu, run through `onShow` (when the model has a handler) as it drops down.
  QMenu* addTopMenu(MenuItem& item, Handler onShow);
  // A submenu head inside `parent`.
  QMenu* addSubmenu(QMenu* parent, MenuItem& item);
  // The entries of a menu array; `onChoose`, when set, runs with the entry's index.
  template <std::size_t N>
  void addEntries(QMenu* menu, std::array<MenuItem, N>& items, IndexHandler onChoose);
  void addEntry(QMenu* menu, MenuItem& item, const IndexHandler& onChoose, int16_t index);

  struct Binding {
    const MenuItem* item;
    QAction* action;
    std::u16string shortcut;  // the shortcut the action was given last
  };

  ArticleWindow& window_;
  std::vector<Binding> bindings_;
};

}  // namespace bextu
