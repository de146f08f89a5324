// The system's converter, called directly: the reference the program's codecs must agree with.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace bextu {

class SystemIconv {
 public:
  SystemIconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~SystemIconv() {
    if (Ready()) iconv_close(cd_);
  }
  SystemIconv(const SystemIconv&) = delete;
  SystemIconv& operator=(const SystemIconv&) = delete;

  // False when the system has no converter between the two encodings.
  bool Ready() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`; false when iconv stops before the end.
  bool Convert(std::string_view in, std::string& out) {
    if (!Ready()) return false;
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    out.assign(4 * in.size() + 4, '\0');
    char* dst = out.data();
    size_t room = out.size();
    size_t r = iconv(cd_, &src, &left, &dst, &room);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.resize(out.size() - room);
    return r != static_cast<size_t>(-1) && left == 0;
  }

 private:
  iconv_t cd_;
};

}  // namespace bextu
