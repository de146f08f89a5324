#include "qt/skin.h"

#include <QApplication>
#include <algorithm>

#include "platform/platform.h"
#include "qt/dialogs.h"

namespace bextu {

Skin::Skin() {
  RegisterDialogs(*this);
}

void Skin::dispatch(const std::function<void()>& handler) {
  if (ending_) return;
  try {
    handler();
  } catch (const ProgramEnd&) {
    endProgram();
    return;
  }
  renderAll();
}

void Skin::renderAll() {
  if (ending_) return;
  // A render may close a window; render a copy of the list and skip windows gone meanwhile.
  const std::vector<SkinWindow*> windows = windows_;
  for (SkinWindow* w : windows) {
    if (std::find(windows_.begin(), windows_.end(), w) != windows_.end()) w->render();
  }
}

void Skin::endProgram() {
  if (ending_) return;
  ending_ = true;
  QApplication::closeAllWindows();
  QCoreApplication::exit(0);
}

void Skin::add(SkinWindow* window) {
  windows_.push_back(window);
}

void Skin::remove(SkinWindow* window) {
  std::erase(windows_, window);
}

const Skin::DialogFactory* Skin::dialogFactory(const Form& form) const {
  auto it = factories_.find(std::type_index(typeid(form)));
  return it == factories_.end() ? nullptr : &it->second;
}

}  // namespace bextu
