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
  // A commit raises the box's Change, whose render may close a window: commit from a copy of the
  // list and skip widgets gone meanwhile.
  const auto composers = composers_;
  for (const auto& [widget, commit] : composers) {
    const auto still = [w = widget](const auto& composer) { return composer.first == w; };
    if (std::any_of(composers_.begin(), composers_.end(), still)) commit();
  }
  run(handler);
}

void Skin::dispatchTyping(const std::function<void()>& handler) {
  if (ending_) return;
  run(handler);
}

void Skin::run(const std::function<void()>& handler) {
  if (ending_) return;
  ++running_;
  try {
    handler();
  } catch (const ProgramEnd&) {
    --running_;
    endProgram();
    return;
  }
  --running_;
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

void Skin::addComposer(const void* widget, std::function<void()> commit) {
  composers_.emplace_back(widget, std::move(commit));
}

void Skin::removeComposer(const void* widget) {
  std::erase_if(composers_, [widget](const auto& composer) { return composer.first == widget; });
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
