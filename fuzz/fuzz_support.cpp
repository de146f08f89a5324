#include "fuzz_support.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "app/startup.h"
#include "paging/document.h"
#include "paging/page_store.h"
#include "platform/text.h"

namespace bextu::fuzz {

namespace {

// A fresh folder from mkdtemp (a name made of the process id could be one another user planted in
// the shared temp folder), removed with what it holds when the run ends; a crash, which skips the
// removal, leaves it beside its reproducer.
class WorkDir {
 public:
  WorkDir() {
    std::string name = (std::filesystem::temp_directory_path() / "bextu_fuzz_XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    path_ = name;
  }
  ~WorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

const std::filesystem::path& WorkFolder() {
  static const WorkDir folder;
  return folder.path();
}

std::u16string WriteInput(std::string_view name, std::string_view bytes) {
  const std::filesystem::path path = WorkFolder() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return Utf8ToU16(path.string());
}

std::u16string Units(const uint8_t* data, size_t size) {
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  return units;
}

void ExpectedLines(TextEncoding encoding, std::string_view bytes, std::string& lines,
                   std::u16string& text) {
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    lines += bytes.substr(start, end - start);
    lines += "\r\n";
    DecodeText(encoding, bytes.substr(start, end - start), text);
    text += u"\r\n";
    if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

std::string ExpectPagesAreTheLog(AppState& s, std::string_view log) {
  std::u16string joined;
  std::string joinedBytes;
  for (int16_t p = 0; p <= s.lastPage; ++p) {
    int16_t at = p;
    if (FetchPage(s, at) != 0) std::abort();
    joined += s.articleText;
    joinedBytes += PageStoreOf(s).encoder().Bytes();
  }
  std::string lines;
  std::u16string text;
  const TextEncoding encoding = DetectEncoding(log);
  std::string_view body = log;
  if (body.substr(0, kUtf8Bom.size()) == kUtf8Bom) body.remove_prefix(kUtf8Bom.size());
  ExpectedLines(encoding, body, lines, text);
  if (joined != text || joinedBytes != lines) std::abort();
  return lines;
}

std::string FileBytes(const std::u16string& path) {
  std::ifstream in(ToFsPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

FuzzState::FuzzState() {
  SetDefaultSettings(s);
  CloseDocument(s);
  s.tempDir = Utf8ToU16(WorkFolder().string()) + kFolderSeparator;
}

}  // namespace bextu::fuzz
