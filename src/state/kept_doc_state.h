// KeptDocState: a scope that keeps whether the document counts as modified.
#pragma once

#include <exception>

#include "state/app_state.h"

namespace bextu {

// Showing pages and changing clip marks never make the document count as modified: docState as
// it was when the scope began is put back when it ends normally. An error passing through leaves
// docState as the failure left it.
class KeptDocState {
 public:
  explicit KeptDocState(AppState& s)
      : s_(s), kept_(s.docState), exceptions_(std::uncaught_exceptions()) {}
  ~KeptDocState() {
    if (std::uncaught_exceptions() == exceptions_) s_.docState = kept_;
  }
  KeptDocState(const KeptDocState&) = delete;
  KeptDocState& operator=(const KeptDocState&) = delete;

 private:
  AppState& s_;
  DocState kept_;
  int exceptions_;
};

}  // namespace bextu
