// HelpWindow: the help viewer, a window of its own that shows the help file and closes on Escape
// or Ctrl+W.
#pragma once

#include <QKeyEvent>
#include <QString>
#include <QTextBrowser>

namespace bextu {

class HelpWindow : public QTextBrowser {
 public:
  HelpWindow();

  // Shows the HTML help file at `path` from its start, or says in the window that it is missing.
  void showFile(const QString& path);
  // Places the window at the top-left corner of `owner` (the screen's, without one), its whole
  // frame inside the screen's free area.
  void placeOver(const QWidget* owner);

 protected:
  // Escape and Ctrl+W close the window; other keys browse as usual.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace bextu
