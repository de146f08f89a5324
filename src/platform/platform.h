// The program's one seam to the outside world: message boxes, modal forms, the event loop, the
// screen and text metrics, the process, and the common dialogs. QtPlatform implements it for the
// product; FakePlatform (tests/support) plays the user's part in the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"

namespace bextu {

// YesNoDefaultNo: Yes and No with No as the default button (Enter), for a question whose Yes
// destroys something.
enum class Buttons { Ok, OkCancel, YesNo, YesNoDefaultNo };
enum class Icon { None, Exclamation, Information, Stop };
enum class Answer { Ok, Cancel, Yes, No };

// Thrown by EndProgram; the skin catches it before control returns to the toolkit.
struct ProgramEnd {};

// What a file dialog is asked for.
struct FileDialogRequest {
  bool save = false;
  std::u16string title;
  std::u16string initDir;
  std::u16string fileName;                                         // preset
  std::vector<std::pair<std::u16string, std::u16string>> filters;  // description, pattern
  bool confirmOverwrite = false;
};

// How a print document ended.
struct PrintEnd {
  bool ok = true;          // false: the document could not be sent or written
  std::u16string pdfPath;  // the PDF file written instead of printing; empty otherwise
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Shows a modal message box and returns the button pressed.
  virtual Answer MessageBox(std::u16string_view text, Buttons buttons, Icon icon,
                            std::u16string_view title) = 0;
  // Shows a form modally; returns when the form has hidden itself or was closed.
  virtual void ShowModal(Form& form) = 0;
  // Lets the event loop process all pending events.
  virtual void DoEvents() = 0;
  // Applies a form's mouse pointer at once (the hourglass during long operations).
  virtual void PointerChanged(Form& form) = 0;

  // Screen size in twips.
  virtual int32_t ScreenWidth() = 0;
  virtual int32_t ScreenHeight() = 0;
  // Width of a text and height of one line of text in a font, in twips.
  virtual int32_t TextWidth(std::u16string_view text, const Font& font) = 0;
  virtual int32_t TextHeight(const Font& font) = 0;

  // The folder of the program's executable, without a trailing separator.
  virtual std::u16string ProgramFolder() = 0;
  // The whole argument text of the command line.
  virtual std::u16string CommandLine() = 0;
  // An environment variable; nullopt when it is not set.
  virtual std::optional<std::u16string> Environment(std::u16string_view name) = 0;
  // True when the program may create files in `folder` (its own folder, for the settings file).
  virtual bool CanWriteFolder(std::u16string_view folder) = 0;
  // Writes one line for the user on the console (standard error), outside the windows.
  virtual void ConsoleNotice(std::u16string_view line) = 0;
  // Marks this run as failed by the failure `message`, which ends it and is shown next: the
  // process exits with status 1.
  virtual void FatalFailure(std::u16string_view message) { static_cast<void>(message); }
  // Ends the program at once: the platform is told, then ProgramEnd unwinds to the skin.
  [[noreturn]] void EndProgram() {
    ProgramEnding();
    throw ProgramEnd{};
  }

  // A file dialog: the chosen full path, or nullopt when the user cancelled.
  virtual std::optional<std::u16string> ShowFileDialog(const FileDialogRequest& request) = 0;
  // A font dialog preset with `preset`: the chosen font, or nullopt when cancelled.
  virtual std::optional<Font> ShowFontDialog(const Font& preset) = 0;
  // Shows the help file at its contents.
  virtual void ShowHelp(std::u16string_view helpFile) = 0;
  // Closes a help window the program opened.
  virtual void CloseHelp() = 0;

  // Watches the file at `path` and its folder until StopWatch: `wake` runs from the event loop
  // soon after the file system reports a change there, and about once a second in any case (a
  // network disk reports none), never while a handler of the program runs. A new watch replaces
  // the one before.
  virtual void WatchFile(std::u16string_view path, std::function<void()> wake) = 0;
  // Ends the watch, if any.
  virtual void StopWatch() = 0;

  // The clipboard in its plain-text format. Line ends are CR LF in the text the program gives.
  // Empties the clipboard.
  virtual void ClearClipboard() = 0;
  // Puts `text` on the clipboard in place of what it held.
  virtual void SetClipboardText(std::u16string_view text) = 0;
  // The clipboard's text; empty when it holds none.
  virtual std::u16string ClipboardText() = 0;
  // True when the clipboard holds text.
  virtual bool ClipboardHasText() = 0;

  // The printer. A document goes to the system's default printer; with no printer installed it
  // is written to a PDF file instead, at `pdfPath` or, when that name is taken, beside it.
  // Nothing reaches the printer or the file before the first line; the calls that print return
  // false when the printer failed.
  // Begins a print document of the text of `sourcePath` (empty for none); a PDF is readable by no
  // one who may not read that file.
  virtual void PrinterBegin(std::u16string_view pdfPath, std::u16string_view sourcePath) = 0;
  // Prints one line `left` twips right of the printable area's edge; a full sheet goes on to the
  // next.
  [[nodiscard]] virtual bool PrinterLine(std::u16string_view text, int32_t left) = 0;
  // The next line begins a new sheet; a document that ends before it gets no empty sheet.
  [[nodiscard]] virtual bool PrinterNewSheet() = 0;
  // Ends the document and sends what was printed; a document without lines sends nothing.
  virtual PrintEnd PrinterEnd() = 0;
  // Ends the document and discards it.
  virtual void PrinterAbort() = 0;
  // The average character width of the printer's font, in twips.
  virtual int32_t PrinterCharWidth() = 0;

 protected:
  // Told that the program is ending, just before ProgramEnd is thrown.
  virtual void ProgramEnding() {}
};

}  // namespace bextu
