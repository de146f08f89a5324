#include "state/kept_doc_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/fake_platform.h"

namespace bextu {
namespace {

// A scope that ends normally puts the document's state back; one that an error passes through
// leaves it as the failure left it, as the code before the scope did.
TEST(KeptDocStateTest, PutsTheStateBackOnlyWhenTheScopeEndsNormally) {
  FakePlatform fake;
  AppState s{fake};
  s.docState = DocState::Loaded;
  {
    const KeptDocState kept(s);
    s.docState = DocState::Changed;
  }
  EXPECT_EQ(s.docState, DocState::Loaded);
  try {
    const KeptDocState kept(s);
    s.docState = DocState::Changed;
    throw std::runtime_error("failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(s.docState, DocState::Changed);
}

}  // namespace
}  // namespace bextu
