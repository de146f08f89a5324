// The skin's window registry and its one way into the models: dispatch() runs a model handler,
// turns the program's end into the application's exit, and renders every live window after it.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/controls.h"

namespace bextu {

// A window of the skin: it copies its model into its widgets on render().
class SkinWindow {
 public:
  virtual ~SkinWindow() = default;
  // Copies the model's state into the widgets, with their signals blocked.
  virtual void render() = 0;
};

class Skin {
 public:
  // Builds the dialog widget of a modal form; the dialog renders the form it is given.
  using DialogFactory = std::function<std::unique_ptr<QDialog>(Form&)>;

  // Runs a model handler, then renders all live windows. After the program has ended it runs
  // nothing; a ProgramEnd from the handler ends the application.
  // Every open composition is committed into its box first, so that the handler sees the
  // text as the user typed it.
  void dispatch(const std::function<void()>& handler);
  // Runs a handler raised by typing in the focused box (a key's release, which an input method
  // passes on while it composes) as dispatch() does, but leaves an open composition open.
  void dispatchTyping(const std::function<void()>& handler);
  // Renders every live window.
  void renderAll();
  // True once the program has ended; no handler runs after that.
  bool ending() const { return ending_; }
  // True while a handler runs (the event loop may run inside it: a dialog, a yield).
  bool running() const { return running_ > 0; }
  // Marks the program as ended, closes every window and leaves the event loops.
  void endProgram();

  // A text widget joins or leaves the widgets whose open composition dispatch() commits.
  void addComposer(const void* widget, std::function<void()> commit);
  void removeComposer(const void* widget);

  // A window joins or leaves the windows that renderAll() renders.
  void add(SkinWindow* window);
  void remove(SkinWindow* window);

  // Every dialog of dialogs.cpp is registered.
  Skin();

  // Shows a FormType shown modally with a Dialog built as Dialog(FormType&, Skin&).
  template <class FormType, class Dialog>
  void registerDialog() {
    factories_[std::type_index(typeid(FormType))] = [this](Form& form) {
      return std::unique_ptr<QDialog>(
          std::make_unique<Dialog>(static_cast<FormType&>(form), *this));
    };
  }
  // The factory registered for the dynamic type of `form`, or null.
  const DialogFactory* dialogFactory(const Form& form) const;

 private:
  // Runs the handler and renders, or ends the program.
  void run(const std::function<void()>& handler);

  bool ending_ = false;
  int running_ = 0;  // handlers running, one inside another's event loop
  std::vector<SkinWindow*> windows_;
  std::vector<std::pair<const void*, std::function<void()>>> composers_;
  std::unordered_map<std::type_index, DialogFactory> factories_;
};

}  // namespace bextu
