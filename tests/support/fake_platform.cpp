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
  return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

void FakePlatform::ShowModal(Form& form) {
  modalForms.push_back(&form);
  form.Visible = true;
  if (onShowModal) {
    onShowModal(form);
  } else {
    form.Form_Activate();
  }
  form.Visible = false;
}

void FakePlatform::DoEvents() {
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

}  // namespace bextu
