#include "search/pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <array>

#include "platform/byte_runs.h"
#include "platform/text.h"

namespace bextu {
namespace {

// Backtracking steps one search of a page may take: a page's worth of ordinary matching stays far
// below, and a pattern that backtracks without end stops within a few hundredths of a second.
constexpr uint32_t kMatchLimit = 10'000'000;
// The interpreter's backtracking memory, in KiB, where JIT is not available.
constexpr uint32_t kHeapLimitKiB = 64 * 1024;
// The JIT's own stack: it starts small and grows up to this many bytes.
constexpr size_t kJitStackStart = 32 * 1024;
constexpr size_t kJitStackMax = 4 * 1024 * 1024;

const PCRE2_UCHAR* Units(std::u16string_view text) {
  return reinterpret_cast<const PCRE2_UCHAR*>(text.data());
}

// The number of characters (a surrogate pair counts one) in the first `units` units of `text`.
int32_t CharactersIn(std::u16string_view text, size_t units) {
  int32_t characters = 0;
  for (size_t i = 0; i < units && i < text.size(); ++i) {
    const bool pairEnd = i > 0 && IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1]);
    if (!pairEnd) ++characters;
  }
  return characters;
}

}  // namespace

struct Pattern::Impl {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* jitStack = nullptr;
  pcre2_match_data* data = nullptr;

  ~Impl() {
    pcre2_match_data_free(data);
    pcre2_jit_stack_free(jitStack);
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

Pattern::Pattern(std::u16string_view text, Kind kind) : impl_(std::make_unique<Impl>()) {
  pcre2_compile_context* compile = pcre2_compile_context_create(nullptr);
  if (compile) pcre2_set_newline(compile, PCRE2_NEWLINE_CRLF);
  int code = 0;
  PCRE2_SIZE offset = 0;
  // A literal is matched without UTF: code unit by code unit, a lone surrogate as any other.
  const uint32_t options =
      kind == Kind::Literal ? PCRE2_LITERAL : PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_MULTILINE;
  impl_->code = pcre2_compile(Units(text), text.size(), options, &code, &offset, compile);
  pcre2_compile_context_free(compile);
  if (!impl_->code) {
    std::array<PCRE2_UCHAR, 256> message{};
    const int length = pcre2_get_error_message(code, message.data(), message.size());
    error_.character = CharactersIn(text, offset) + 1;
    error_.message.assign(reinterpret_cast<const char16_t*>(message.data()),
                          length > 0 ? static_cast<size_t>(length) : 0);
    return;
  }
  // Without JIT (a machine it does not support) the interpreter matches, more slowly.
  (void)pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE);
  impl_->context = pcre2_match_context_create(nullptr);
  impl_->jitStack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
  impl_->data = pcre2_match_data_create_from_pattern(impl_->code, nullptr);
  if (impl_->context) {
    pcre2_set_match_limit(impl_->context, kMatchLimit);
    pcre2_set_heap_limit(impl_->context, kHeapLimitKiB);
    if (impl_->jitStack) pcre2_jit_stack_assign(impl_->context, nullptr, impl_->jitStack);
  }
}

Pattern::~Pattern() = default;

bool Pattern::ok() const {
  return impl_->code != nullptr;
}

const PatternError& Pattern::error() const {
  return error_;
}

PatternMatch Pattern::Find(std::u16string_view text) {
  PatternMatch match;
  if (!ok()) return match;
  if (!impl_->data) {  // no memory for the match's offsets
    match.result = PatternMatch::Result::Stopped;
    return match;
  }
  const int rc =
      pcre2_match(impl_->code, Units(text), text.size(), 0, 0, impl_->data, impl_->context);
  if (rc == PCRE2_ERROR_NOMATCH) return match;
  if (rc < 0) {
    match.result = PatternMatch::Result::Stopped;
    return match;
  }
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(impl_->data);
  match.result = PatternMatch::Result::Found;
  match.offset = ovector[0];
  match.length = ovector[1] - ovector[0];
  return match;
}

std::u16string PatternErrorText(const PatternError& error) {
  return u"正規表現に誤りがあります（" + DecimalText(error.character) + u"文字目）：" +
         error.message;
}

}  // namespace bextu
