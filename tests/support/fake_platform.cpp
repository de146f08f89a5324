#include "support/fake_platform.h"

#include "platform/file_io.h"
#include "platform/text.h"

namespace bextu {

Answer FakePlatform::MessageBox(std::u16string_view text, Buttons buttons, Icon icon,
                                std::u16string_view title) {
  messages.push_back({std::u16string(text), buttons, icon, std::u16string(title)});
  if (!answers.empty()) {
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  if (buttons == Buttons::YesNoDefaultNo) return Answer::No;  // the default button
  return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

void FakePlatform::ShowModal(Form& form) {
  modalForms.push_back(&form);
  // Visible is already true when the callback or Form_Activate runs. A callback replaces
  // Form_Activate, so one that needs the form's own activation must call it itself.
  form.Visible = true;
  if (onShowModal) {
    onShowModal(form);
  } else {
    form.Form_Activate();
  }
  form.Visible = false;
}

void FakePlatform::DoEvents() {
  // Counted before the callback, so the first yield passes 1.
  ++yields;
  if (onDoEvents) onDoEvents(yields);
}

void FakePlatform::PointerChanged(Form& form) {
  pointers.push_back(form.Pointer);
}

int32_t FakePlatform::TextWidth(std::u16string_view text, const Font&) {
  return charWidth * static_cast<int32_t>(text.size());
}

int32_t FakePlatform::TextHeight(const Font&) {
  return lineHeight;
}

std::optional<std::u16string> FakePlatform::Environment(std::u16string_view name) {
  auto it = environment.find(std::u16string(name));
  if (it == environment.end()) return std::nullopt;
  return it->second;
}

bool FakePlatform::CanWriteFolder(std::u16string_view folder) {
  // Tests whether a value is set, not what it is: a stored false is an answer and keeps the file
  // system out of it.
  return folderWritable ? *folderWritable : FolderIsWritable(ToFsPath(folder));
}

std::optional<std::u16string> FakePlatform::ShowFileDialog(const FileDialogRequest& request) {
  fileDialogRequests.push_back(request);
  if (fileDialogResults.empty()) return std::nullopt;
  auto r = fileDialogResults.front();
  fileDialogResults.pop_front();
  return r;
}

std::optional<Font> FakePlatform::ShowFontDialog(const Font& preset) {
  fontDialogPresets.push_back(preset);
  if (fontDialogResults.empty()) return std::nullopt;
  auto r = fontDialogResults.front();
  fontDialogResults.pop_front();
  return r;
}

void FakePlatform::ShowHelp(std::u16string_view helpFile) {
  helpShown.emplace_back(helpFile);
}

void FakePlatform::PrinterBegin(std::u16string_view pdfPath, std::u16string_view) {
  printerCalls.push_back({PrinterCall::Begin, std::u16string(pdfPath)});
}

bool FakePlatform::PrinterLine(std::u16string_view text, int32_t left) {
  // The count rises before the comparison, so 0 never matches. With 3, the third line fails and is
  // not logged, and the fourth prints again.
  if (++printedLines == printerFailAtLine) return false;
  printerCalls.push_back({PrinterCall::Line, std::u16string(text), left});
  return true;
}

bool FakePlatform::PrinterNewSheet() {
  printerCalls.push_back({PrinterCall::NewSheet, {}});
  return true;
}

PrintEnd FakePlatform::PrinterEnd() {
  std::u16string pdf;
  bool lines = false;
  // Searches backwards to the latest Begin, so lines of earlier documents do not count for this
  // one.
  for (auto it = printerCalls.rbegin(); it != printerCalls.rend(); ++it) {
    if (it->kind == PrinterCall::Begin) {
      pdf = it->text;
      break;
    }
    lines = lines || it->kind == PrinterCall::Line;
  }
  printerCalls.push_back({PrinterCall::End, {}});
  if (printerEndFails) return {false, {}};
  return {true, noPrinter && lines ? pdf : u""};
}

void FakePlatform::PrinterAbort() {
  printerCalls.push_back({PrinterCall::Abort, {}});
}

std::vector<std::vector<std::u16string>> FakePlatform::SentSheets() const {
  std::vector<std::vector<std::u16string>> sent;
  std::vector<std::vector<std::u16string>> document;
  bool sheetPending = false;
  for (const PrinterCall& call : printerCalls) {
    switch (call.kind) {
      case PrinterCall::Begin:
      case PrinterCall::Abort:
        document.clear();
        sheetPending = false;
        break;
      case PrinterCall::Line:
        // Sheets open only when a line arrives: Line a, NewSheet, NewSheet, Line b, End gives two
        // sheets, {a} and {b}, with no blank one between.
        if (document.empty() || sheetPending) document.emplace_back();
        sheetPending = false;
        document.back().push_back(call.text);
        break;
      case PrinterCall::NewSheet:
        sheetPending = true;
        break;
      case PrinterCall::End:
        sent.insert(sent.end(), document.begin(), document.end());
        document.clear();
        break;
    }
  }
  return sent;
}

}  // namespace bextu
