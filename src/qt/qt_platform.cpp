#include "qt/qt_platform.h"

#include <time.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/display_text.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "qt/console.h"
#include "qt/fonts.h"
#include "qt/help_window.h"
#include "qt/modal_dialog.h"
#include "qt/qt_text.h"
#include "qt/skin.h"
#include "qt/twips.h"
#include "qt/window_owner.h"

namespace bextu {
namespace {

QMessageBox::Icon ToQtIcon(Icon icon) {
  switch (icon) {
    case Icon::Exclamation:
      return QMessageBox::Warning;
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::Stop:
      return QMessageBox::Critical;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// The monotonic clock in milliseconds, read coarsely: it moves by a tick of a few milliseconds,
// which the yields' interval of 50 can spare, and costs a seventh of a precise reading, which a
// paging would make for every tenth line it handles.
int64_t CoarseMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

QRect AvailableScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Ends a modal showing once its form has hidden itself; rendered after the dialog.
class ModalWatch : public SkinWindow {
 public:
  ModalWatch(Skin& skin, QDialog& dialog, const Form& form)
      : skin_(skin), dialog_(dialog), form_(form) {
    skin_.add(this);
  }
  ~ModalWatch() override { skin_.remove(this); }
  void render() override {
    if (!form_.Visible && dialog_.isVisible()) dialog_.done(QDialog::Accepted);
  }

 private:
  Skin& skin_;
  QDialog& dialog_;
  const Form& form_;
};

// A message box, with no parent widget (which would disable it with a window disabled while
// paging yields); ExecOwned makes it a window of the one it is opened from. A question of Yes and
// No has no Cancel, so it has no escape answer either: Esc and the close box leave it open until
// Yes or No is pressed (the exit question must not drop the user's edits on a stray Esc). It closes
// all the same when the program ends.
class MessageBoxWindow : public QMessageBox {
 public:
  MessageBoxWindow(const Skin& skin, bextu::Icon icon, std::u16string_view title,
                   std::u16string_view text, Buttons buttons)
      : QMessageBox(ToQtIcon(icon), ToQString(title), ToQString(DisplayText(text)),
                    QMessageBox::NoButton),
        skin_(skin),
        answerRequired_(buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (answerRequired_ && event->matches(QKeySequence::Cancel)) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (answerRequired_ && !skin_.ending()) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }

 private:
  const Skin& skin_;
  bool answerRequired_;
};

// True when every description already shows its patterns, as "Log Files(*.log)" does: the dialog
// then lists the descriptions alone instead of naming the patterns twice.
bool DescriptionsShowPatterns(
    const std::vector<std::pair<std::u16string, std::u16string>>& filters) {
  if (filters.empty()) return false;
  for (const auto& [description, pattern] : filters) {
    if (!description.ends_with(u')') || description.find(u'(') == std::u16string::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace

QString FileDialogFilter(const std::vector<std::pair<std::u16string, std::u16string>>& filters) {
  QStringList parts;
  for (const auto& [description, pattern] : filters) {
    QStringList patterns = ToQString(pattern).split(u';', Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      if (p == "*.*") p = "*";
    }
    parts << ToQString(description) + " (" + patterns.join(u' ') + ")";
  }
  return parts.join(";;");
}

QtPlatform::QtPlatform(Skin& skin) : skin_(skin) {
  // The event loop handling events counts as a yield: an operation started from it handles
  // events only after the interval, so one that ends sooner shows no half-drawn dialog.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    awake_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake,
                              [this] { lastYieldMs_ = CoarseMs(); });
  }
}

QtPlatform::~QtPlatform() {
  QObject::disconnect(awake_);
  delete help_.data();
}

FileWatch& QtPlatform::fileWatch() {
  if (!watch_) watch_ = std::make_unique<FileWatch>(skin_);
  return *watch_;
}

void QtPlatform::WatchFile(std::u16string_view path, std::function<void()> wake) {
  fileWatch().start(path, std::move(wake));
}

void QtPlatform::StopWatch() {
  if (watch_) watch_->stop();
}

void QtPlatform::ThrowIfEnded() const {
  if (skin_.ending()) throw ProgramEnd{};
}

Answer QtPlatform::MessageBox(std::u16string_view text, Buttons buttons, Icon icon,
                              std::u16string_view title) {
  ThrowIfEnded();
  skin_.renderAll();
  MessageBoxWindow box(skin_, icon, title, text, buttons);
  box.setTextFormat(Qt::PlainText);
  switch (buttons) {
    case Buttons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case Buttons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Ok);
      break;
    case Buttons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case Buttons::YesNoDefaultNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::No);
      break;
  }
  const int pressed = ExecOwned(box);
  ThrowIfEnded();
  switch (pressed) {
    case QMessageBox::Ok:
      return Answer::Ok;
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      break;
  }
  // Closed without a button: the box's escape answer. A question of Yes and No closes so only
  // when the program ends, and then the end passes on above.
  if (buttons == Buttons::Ok) return Answer::Ok;
  return buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
}

void QtPlatform::ShowModal(Form& form) {
  ThrowIfEnded();
  const Skin::DialogFactory* factory = skin_.dialogFactory(form);
  if (!factory) qFatal("no dialog is registered for a form shown modally");
  EnsureLoaded(form);
  form.Visible = true;
  std::unique_ptr<QDialog> dialog = (*factory)(form);
  {
    ModalWatch watch(skin_, *dialog, form);
    dialog->move(ToPixels(std::max(form.Left, 0)), ToPixels(std::max(form.Top, 0)));
    auto* working = dynamic_cast<ModalDialog*>(dialog.get());
    if (working && working->showsOnlyWhenWorkYields()) {
      const QPointer<QWidget> opener = OwnerWindow();
      ActivateUnshown(*working, form);
      // A form that is still up waits for the user in the dialog's own event loop.
      if (form.Visible && !skin_.ending()) {
        skin_.renderAll();
        SetOwnerWindow(*dialog, opener);  // unless a yield showed it, it has no owner yet
        dialog->exec();
      }
      if (opener) opener->activateWindow();
    } else {
      // Activate runs from the event loop once the dialog is up, not inside its show event.
      QTimer::singleShot(0, dialog.get(),
                         [this, &form] { skin_.dispatch([&form] { form.Form_Activate(); }); });
      ExecOwned(*dialog);
    }
  }
  dialog.reset();
  form.Visible = false;
  ThrowIfEnded();
}

void QtPlatform::ActivateUnshown(ModalDialog& dialog, Form& form) {
  skin_.remove(&dialog);
  unshown_ = &dialog;
  skin_.dispatch([&form] { form.Form_Activate(); });
  // A dialog that no yield showed was never seen; it is the skin's again for a form still up.
  if (unshown_) skin_.add(&dialog);
  unshown_ = nullptr;
}

void QtPlatform::ShowUnshown() {
  ModalDialog* dialog = unshown_;
  unshown_ = nullptr;
  skin_.add(dialog);
  skin_.renderAll();
  SetOwnerWindow(*dialog, OwnerWindow());
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->show();
}

void QtPlatform::DoEvents() {
  ThrowIfEnded();
  // A long operation may yield for every few lines it handles: the windows are refreshed and the
  // events handled at most 20 times a second. A count still moves and a click still acts at
  // once to the user, and the yields cost the paging of a big log about one percent.
  // The print job yields once per page, the one moment its Cancel acts: each of those counts.
  if (!printer_.printing() && lastYieldMs_ >= 0 && CoarseMs() - lastYieldMs_ < kYieldIntervalMs) {
    return;
  }
  if (unshown_) {
    ShowUnshown();
  } else {
    skin_.renderAll();
  }
  QCoreApplication::processEvents();
  lastYieldMs_ = CoarseMs();
  ThrowIfEnded();
}

void QtPlatform::PointerChanged(Form& form) {
  if (form.Pointer == MousePointer::Hourglass) {
    if (waiting_.insert(&form).second) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (waiting_.erase(&form) > 0) {
    QApplication::restoreOverrideCursor();
  }
}

int32_t QtPlatform::ScreenWidth() {
  return ToTwips(AvailableScreen().width());
}

int32_t QtPlatform::ScreenHeight() {
  return ToTwips(AvailableScreen().height());
}

int32_t QtPlatform::TextWidth(std::u16string_view text, const Font& font) {
  return ToTwips(QFontMetrics(ToQFont(font)).horizontalAdvance(ToQString(text)));
}

int32_t QtPlatform::TextHeight(const Font& font) {
  return ToTwips(QFontMetrics(ToQFont(font)).height());
}

std::u16string QtPlatform::ProgramFolder() {
  // From the link's bytes: a folder whose name is not UTF-8 keeps it.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return FromFsPath(exe.parent_path());
  return FromQString(QCoreApplication::applicationDirPath());
}

std::u16string QtPlatform::CommandLine() {
  return FromFsBytes(argumentText_);
}

// The variables the program reads name folders: their bytes are taken as a path's.
std::optional<std::u16string> QtPlatform::Environment(std::u16string_view name) {
  const char* value = std::getenv(U16ToUtf8(name).c_str());
  if (value == nullptr) return std::nullopt;
  return FromFsBytes(value);
}

bool QtPlatform::CanWriteFolder(std::u16string_view folder) {
  return FolderIsWritable(ToFsPath(folder));
}

void QtPlatform::ConsoleNotice(std::u16string_view line) {
  std::fprintf(stderr, "%s\n", ConsoleLine(DisplayText(line)).c_str());
}

// The message goes to the console too: a program started from a shell or a desktop's launcher
// leaves the reason for its status there.
void QtPlatform::FatalFailure(std::u16string_view message) {
  failed_ = true;
  ConsoleNotice(u"bextu: " + std::u16string(message));
}

std::optional<std::u16string> QtPlatform::ShowFileDialog(const FileDialogRequest& request) {
  ThrowIfEnded();
  skin_.renderAll();
  QString start = ToQString(DisplayText(request.initDir));
  if (!request.fileName.empty()) {
    const QString name = ToQString(DisplayText(request.fileName));
    start = start.isEmpty() ? name : QDir(start).filePath(name);
  }
  const QString filter = FileDialogFilter(request.filters);
  QFileDialog::Options options;
  if (!request.confirmOverwrite) options |= QFileDialog::DontConfirmOverwrite;
  if (DescriptionsShowPatterns(request.filters)) options |= QFileDialog::HideNameFilterDetails;
  QFileDialog dialog(nullptr, ToQString(request.title), start, filter);
  dialog.setOptions(options);
  if (request.save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
  } else {
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  const bool chose = ExecOwned(dialog) == QDialog::Accepted;
  ThrowIfEnded();
  const QString path = chose ? dialog.selectedFiles().value(0) : QString();
  if (path.isEmpty()) return std::nullopt;
  // A preset name that is not UTF-8 shows as it reads; taken unchanged, it keeps its bytes.
  const QFileInfo chosen(path);
  const std::u16string shownName = DisplayText(request.fileName);
  if (shownName != request.fileName && chosen.fileName() == ToQString(shownName)) {
    return FromQString(chosen.path()) + u'/' + request.fileName;
  }
  return FromQString(path);
}

std::optional<Font> QtPlatform::ShowFontDialog(const Font& preset) {
  ThrowIfEnded();
  skin_.renderAll();
  // The dialog lists installed faces only: it opens on the face that stands for the preset's name
  // ("Terminal"), and that face, if the user keeps it, keeps the name the settings hold.
  QFont shown = ToQFont(preset);
  const QString standIn = QFontInfo(shown).family();
  shown.setFamily(standIn);
  QFontDialog dialog(shown);
  const bool ok = ExecOwned(dialog) == QDialog::Accepted;
  ThrowIfEnded();
  if (!ok) return std::nullopt;
  const QFont chosen = dialog.selectedFont();
  Font result = FromQFont(chosen);
  if (chosen.family() == standIn) result.name = preset.name;
  return result;
}

void QtPlatform::ShowHelp(std::u16string_view helpFile) {
  if (!help_) {
    // A window of the one it is asked from, as the dialogs are.
    const QWidget* owner = OwnerWindow();
    help_ = new HelpWindow();
    help_->placeOver(owner);
    SetOwnerWindow(*help_, owner);
  }
  help_->showFile(ToQString(helpFile));
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void QtPlatform::CloseHelp() {
  if (help_) help_->close();
}

void QtPlatform::ClearClipboard() {
  QGuiApplication::clipboard()->clear();
}

// Other programs here take text with one LF per line.
void QtPlatform::SetClipboardText(std::u16string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(ToDisplayText(text)));
}

std::u16string QtPlatform::ClipboardText() {
  return FromQString(QGuiApplication::clipboard()->text());
}

bool QtPlatform::ClipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

void QtPlatform::PrinterBegin(std::u16string_view pdfPath, std::u16string_view sourcePath) {
  printer_.begin(ToQString(pdfPath),
                 sourcePath.empty() ? std::filesystem::path() : ToFsPath(sourcePath));
}

bool QtPlatform::PrinterLine(std::u16string_view text, int32_t left) {
  return printer_.line(ToQString(text), left);
}

bool QtPlatform::PrinterNewSheet() {
  return printer_.newSheet();
}

PrintEnd QtPlatform::PrinterEnd() {
  return printer_.end();
}

void QtPlatform::PrinterAbort() {
  printer_.abort();
}

int32_t QtPlatform::PrinterCharWidth() {
  return printer_.charWidth();
}

}  // namespace bextu
