// QtPlatform: the program's seam to the outside world, made of Qt: message boxes, modal dialogs
// built by the skin's factories, the event loop, the screen, fonts, the process and the common
// dialogs.
#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include <set>

#include "platform/platform.h"
#include "qt/file_watch.h"
#include "qt/help_window.h"
#include "qt/printer.h"

namespace bextu {

class ModalDialog;
class Skin;

// The Qt file-dialog filter of description and pattern pairs; "*.*" means every file.
QString FileDialogFilter(const std::vector<std::pair<std::u16string, std::u16string>>& filters);

class QtPlatform : public Platform {
 public:
  explicit QtPlatform(Skin& skin);
  ~QtPlatform() override;

  Answer MessageBox(std::u16string_view text, Buttons buttons, Icon icon,
                    std::u16string_view title) override;
  void ShowModal(Form& form) override;
  void DoEvents() override;
  void PointerChanged(Form& form) override;
  int32_t ScreenWidth() override;
  int32_t ScreenHeight() override;
  int32_t TextWidth(std::u16string_view text, const Font& font) override;
  int32_t TextHeight(const Font& font) override;
  std::u16string ProgramFolder() override;
  std::u16string CommandLine() override;
  std::optional<std::u16string> Environment(std::u16string_view name) override;
  bool CanWriteFolder(std::u16string_view folder) override;
  void ConsoleNotice(std::u16string_view line) override;
  void FatalFailure(std::u16string_view message) override;
  // The command line's argument text as the bytes main() was given, the arguments joined by blanks.
  void setArgumentText(std::string bytes) { argumentText_ = std::move(bytes); }
  // True once a fatal failure ended or is ending the program.
  bool failed() const { return failed_; }
  std::optional<std::u16string> ShowFileDialog(const FileDialogRequest& request) override;
  std::optional<Font> ShowFontDialog(const Font& preset) override;
  void ShowHelp(std::u16string_view helpFile) override;
  void CloseHelp() override;
  void WatchFile(std::u16string_view path, std::function<void()> wake) override;
  void StopWatch() override;
  // The file watch, made at its first use; tests turn its notices off to try the poll alone.
  FileWatch& fileWatch();
  void ClearClipboard() override;
  void SetClipboardText(std::u16string_view text) override;
  std::u16string ClipboardText() override;
  bool ClipboardHasText() override;
  void PrinterBegin(std::u16string_view pdfPath, std::u16string_view sourcePath) override;
  [[nodiscard]] bool PrinterLine(std::u16string_view text, int32_t left) override;
  [[nodiscard]] bool PrinterNewSheet() override;
  PrintEnd PrinterEnd() override;
  void PrinterAbort() override;
  int32_t PrinterCharWidth() override;

 private:
  // Hands a ProgramEnd to the model when the program ended while Qt ran.
  void ThrowIfEnded() const;
  // Runs the Activate of `form`, whose dialog works before it is shown, with the dialog hidden
  // and rendered by nobody; the first yield that handles events shows it (ShowUnshown).
  void ActivateUnshown(ModalDialog& dialog, Form& form);
  // Shows the dialog at work that is not shown yet, modal, rendered from now on.
  void ShowUnshown();

  static constexpr qint64 kYieldIntervalMs = 50;

  Skin& skin_;
  std::set<const Form*> waiting_;  // forms showing the hourglass
  int64_t lastYieldMs_ = -1;       // the coarse clock when the events were last handled, or -1
  QMetaObject::Connection awake_;  // sets lastYieldMs_ whenever the event loop wakes
  QPointer<ModalDialog> unshown_;  // the dialog at work that no yield has shown yet
  QPointer<HelpWindow> help_;
  QtPrinter printer_;
  bool failed_ = false;
  std::string argumentText_;
  std::unique_ptr<FileWatch> watch_;
};

}  // namespace bextu
