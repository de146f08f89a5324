// CommonDialog: the one file, font and help dialog service of the main window. Its properties
// keep their values between callers: what one caller sets stays for the next unless set again.
#pragma once

#include <cstdint>
#include <string>

namespace bextu {

class Platform;

class CommonDialog {
 public:
  explicit CommonDialog(Platform& platform) : platform_(platform) {}

  // Flag bits the program uses.
  static constexpr int32_t kOverwritePrompt = 2;  // ask before overwriting (save dialog)
  static constexpr int32_t kScreenFonts = 1;      // list the screen fonts (font dialog)

  // Help commands the program uses.
  static constexpr int16_t kHelpQuit = 2;      // close the help window
  static constexpr int16_t kHelpContents = 3;  // show the help file's contents

  std::u16string FileName;     // preset before a file dialog, the chosen full path after it
  std::u16string DialogTitle;  // caption of the file dialog
  std::u16string InitDir;      // folder the file dialog starts in
  std::u16string Filter;       // "description|pattern|description|pattern..."
  int32_t Flags = 0;
  std::u16string FontName;  // preset before the font dialog, the chosen face after it
  float FontSize = 0;       // points
  std::u16string HelpFile;
  int16_t HelpCommand = 0;

  // The file-open dialog: true and FileName set when confirmed; false and FileName kept on cancel.
  [[nodiscard]] bool ShowOpen();
  // The file-save dialog, asking before overwriting when Flags has kOverwritePrompt; as ShowOpen.
  [[nodiscard]] bool ShowSave();
  // The font dialog: true and FontName, FontSize set when confirmed; false and both kept on cancel.
  [[nodiscard]] bool ShowFont();
  // Runs HelpCommand on HelpFile: kHelpContents shows it, kHelpQuit closes the help window.
  void ShowHelp();

 private:
  [[nodiscard]] bool ShowFile(bool save);

  Platform& platform_;
};

}  // namespace bextu
