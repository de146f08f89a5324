#include "fuzz_support.h"

#include <unistd.h>

#include <fstream>

#include "app/startup.h"
#include "paging/document.h"
#include "platform/text.h"

namespace bextu::fuzz {

const std::filesystem::path& WorkFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("bextu_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return folder;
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

FuzzState::FuzzState() {
  SetDefaultSettings(s);
  CloseDocument(s);
  s.tempDir = Utf8ToU16(WorkFolder().string()) + kFolderSeparator;
}

}  // namespace bextu::fuzz
