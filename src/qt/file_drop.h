// Files dragged from a file manager onto the main window, its text boxes included: the drop
// hands their local paths to the model. Other drags (text) go on to the widgets as before.
#pragma once

#include <QObject>

namespace bextu {

class ArticleWindow;

class FileDrop : public QObject {
 public:
  // Watches `window` and its two text boxes for drags of local files.
  explicit FileDrop(ArticleWindow& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ArticleWindow& window_;
};

}  // namespace bextu
