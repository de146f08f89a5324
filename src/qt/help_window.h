// HelpWindow: the help viewer, a window of its own whose browser shows the help file and which
// closes on Escape or Ctrl+W. It shows only files of the help file's folder and opens nothing
// outside the program.
#pragma once

#include <QKeyEvent>
#include <QMainWindow>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QVariant>

namespace bextu {

// The help window's page: it follows links and loads pictures of the help folder only.
class HelpBrowser : public QTextBrowser {
 public:
  explicit HelpBrowser(QWidget* parent);

  // Shows the HTML help file at `path` from its start, or says in the window that it is missing.
  void showFile(const QString& path);
  // Loads a page or picture of the help folder; anything else loads as a blank one.
  QVariant loadResource(int type, const QUrl& name) override;

 protected:
  // Escape and Ctrl+W close the window; other keys browse as usual.
  void keyPressEvent(QKeyEvent* event) override;
  // Follows a link within the page or to a page of the help folder; any other link is ignored.
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

 private:
  // True when `url`, taken relative to the page shown, is a file inside the help folder.
  bool inHelpFolder(const QUrl& url) const;

  QString folder_;  // the help file's folder, links resolved; empty before a file is shown
};

// The window around the page: screen readers meet it as a window, titled, holding the page; the
// window manager, as a window of the one it belongs to.
class HelpWindow : public QMainWindow {
 public:
  HelpWindow();

  // Shows the help file at `path` (HelpBrowser::showFile).
  void showFile(const QString& path) { browser_->showFile(path); }
  // Places the window at the top-left corner of `owner` (the screen's, without one), its whole
  // frame inside the screen's free area.
  void placeOver(const QWidget* owner);
  HelpBrowser* browser() const { return browser_; }

 private:
  HelpBrowser* browser_;
};

}  // namespace bextu
