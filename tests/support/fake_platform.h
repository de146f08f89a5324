// FakePlatform: a Platform for tests. It records every message box, answers them from a script,
// plays the user's part in modal forms through callbacks, and counts yields.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace bextu {

// One call to the recording printer.
struct PrinterCall {
  enum Kind { Begin, Line, NewSheet, End, Abort } kind;
  std::u16string text;  // the line, or the PDF path given to Begin
  int32_t left = 0;     // twips, for a line
};

struct ShownMessage {
  std::u16string text;
  Buttons buttons;
  Icon icon;
  std::u16string title;
};

class FakePlatform : public Platform {
 public:
  // Message boxes shown so far, in order.
  std::vector<ShownMessage> messages;
  // Answers for the next message boxes; when empty, OK / Yes is pressed.
  std::deque<Answer> answers;

  // Called by ShowModal with the form shown; plays the user's part. By default the form's own
  // handlers run as the toolkit would run them (see ShowModal).
  std::function<void(Form&)> onShowModal;
  std::vector<Form*> modalForms;

  // Called at every DoEvents; the count of yields so far is passed.
  std::function<void(int)> onDoEvents;
  int yields = 0;

  int32_t screenWidth = 19200;   // 1280 px
  int32_t screenHeight = 14400;  // 960 px
  int32_t charWidth = 120;       // twips per UTF-16 unit
  int32_t lineHeight = 270;      // twips per line

  std::u16string programFolder = u"/tmp";
  std::u16string commandLine;
  std::map<std::u16string, std::u16string> environment;
  // The answer of CanWriteFolder; when unset, the file system's own.
  std::optional<bool> folderWritable;
  // Lines written by ConsoleNotice.
  std::vector<std::u16string> consoleNotices;

  // File and font dialogs: scripted results (nullopt = cancel) and the requests seen.
  std::deque<std::optional<std::u16string>> fileDialogResults;
  std::vector<FileDialogRequest> fileDialogRequests;
  std::deque<std::optional<Font>> fontDialogResults;
  std::vector<Font> fontDialogPresets;
  std::vector<std::u16string> helpShown;
  int helpClosed = 0;

  // The file watch: the path watched (empty with none) and its wake-up, which a test calls in
  // place of the file system's notice or the poll.
  std::u16string watchedPath;
  std::function<void()> watchWake;

  // The clipboard: its text, or nullopt while it holds none.
  std::optional<std::u16string> clipboard;

  int endCount = 0;
  std::optional<std::u16string> fatalFailure;  // the message FatalFailure was given
  std::vector<MousePointer> pointers;

  // The recording printer: every call in order.
  std::vector<PrinterCall> printerCalls;
  int32_t printerCharWidth = 100;  // twips
  // The n-th line printed (1-based, counted over the whole run) fails; 0: none fails.
  int printerFailAtLine = 0;
  bool printerEndFails = false;
  // No printer installed: a document with lines ends as the PDF file named at its begin.
  bool noPrinter = false;
  int printedLines = 0;
  // The sheets of every document that was sent, in order: each sheet its lines.
  std::vector<std::vector<std::u16string>> SentSheets() const;

  Answer MessageBox(std::u16string_view text, Buttons buttons, Icon icon,
                    std::u16string_view title) override;
  void ShowModal(Form& form) override;
  void DoEvents() override;
  void PointerChanged(Form& form) override;
  int32_t ScreenWidth() override { return screenWidth; }
  int32_t ScreenHeight() override { return screenHeight; }
  int32_t TextWidth(std::u16string_view text, const Font& font) override;
  int32_t TextHeight(const Font& font) override;
  std::u16string ProgramFolder() override { return programFolder; }
  std::u16string CommandLine() override { return commandLine; }
  std::optional<std::u16string> Environment(std::u16string_view name) override;
  bool CanWriteFolder(std::u16string_view folder) override;
  void ConsoleNotice(std::u16string_view line) override { consoleNotices.emplace_back(line); }
  std::optional<std::u16string> ShowFileDialog(const FileDialogRequest& request) override;
  std::optional<Font> ShowFontDialog(const Font& preset) override;
  void ShowHelp(std::u16string_view helpFile) override;
  void CloseHelp() override { ++helpClosed; }
  void PrinterBegin(std::u16string_view pdfPath, std::u16string_view sourcePath) override;
  bool PrinterLine(std::u16string_view text, int32_t left) override;
  bool PrinterNewSheet() override;
  PrintEnd PrinterEnd() override;
  void PrinterAbort() override;
  int32_t PrinterCharWidth() override { return printerCharWidth; }

  void WatchFile(std::u16string_view path, std::function<void()> wake) override {
    watchedPath = path;
    watchWake = std::move(wake);
  }
  void StopWatch() override {
    watchedPath.clear();
    watchWake = nullptr;
  }

  void ClearClipboard() override { clipboard.reset(); }
  void SetClipboardText(std::u16string_view text) override { clipboard = std::u16string(text); }
  std::u16string ClipboardText() override { return clipboard.value_or(u""); }
  bool ClipboardHasText() override { return clipboard.has_value(); }

  void FatalFailure(std::u16string_view message) override {
    fatalFailure = std::u16string(message);
  }
  void ProgramEnding() override { ++endCount; }

  // The text of the last message box, or empty.
  std::u16string LastMessage() const { return messages.empty() ? u"" : messages.back().text; }
};

}  // namespace bextu
