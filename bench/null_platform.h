// NullPlatform: a Platform for the benchmark that shows nothing and answers every question "OK".
#pragma once

#include "platform/platform.h"

namespace bextu {

class NullPlatform : public Platform {
 public:
  Answer MessageBox(std::u16string_view text, Buttons buttons, Icon icon,
                    std::u16string_view title) override;
  void ShowModal(Form&) override {}
  void DoEvents() override {}
  void PointerChanged(Form&) override {}
  int32_t ScreenWidth() override { return 19200; }
  int32_t ScreenHeight() override { return 14400; }
  int32_t TextWidth(std::u16string_view text, const Font&) override {
    return 120 * static_cast<int32_t>(text.size());
  }
  int32_t TextHeight(const Font&) override { return 270; }
  std::u16string ProgramFolder() override { return u"."; }
  std::u16string CommandLine() override { return u""; }
  std::optional<std::u16string> Environment(std::u16string_view) override { return std::nullopt; }
  bool CanWriteFolder(std::u16string_view) override { return true; }
  void ConsoleNotice(std::u16string_view) override {}
  std::optional<std::u16string> ShowFileDialog(const FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<Font> ShowFontDialog(const Font&) override { return std::nullopt; }
  void ShowHelp(std::u16string_view) override {}
  void CloseHelp() override {}
  // The benchmark checks a followed log itself.
  void WatchFile(std::u16string_view, std::function<void()>) override {}
  void StopWatch() override {}
  void ClearClipboard() override { clipboard.clear(); }
  void SetClipboardText(std::u16string_view text) override { clipboard = text; }
  std::u16string ClipboardText() override { return clipboard; }
  bool ClipboardHasText() override { return !clipboard.empty(); }
  void PrinterBegin(std::u16string_view, std::u16string_view) override {}
  bool PrinterLine(std::u16string_view, int32_t) override { return true; }
  bool PrinterNewSheet() override { return true; }
  PrintEnd PrinterEnd() override { return {}; }
  void PrinterAbort() override {}
  int32_t PrinterCharWidth() override { return 100; }

  // The clipboard's text; the paste benchmark puts a log's text here.
  std::u16string clipboard;

  // The text of the last message box, so that a failed run can say why.
  std::u16string lastMessage;
};

}  // namespace bextu
