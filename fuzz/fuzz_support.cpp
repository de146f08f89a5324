/*
 * Gives the fuzz targets their folder, their input cut into units, and a check of pages against
 * the log. WorkFolder makes one folder per process, which WriteInput and every FuzzState share, so
 * writing an input under a used name replaces the earlier one.
 */
#include "fuzz_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/startup.h"
#include "paging/document.h"
#include "platform/text.h"
#include "private_folder.h"
#include "result_check.h"

namespace bextu::fuzz {

const std::filesystem::path& WorkFolder() {
  // Removed at exit; a crash, which skips the removal, leaves it beside its reproducer.
  static const bench::PrivateFolder folder("bextu_fuzz_");
  if (!folder.Made()) std::abort();
  return folder.path();
}

std::u16string WriteInput(std::string_view name, std::string_view bytes) {
  const std::filesystem::path path = WorkFolder() / name;
  // The temporary stream closes at the end of this statement, so the file is written out before
  // its path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return Utf8ToU16(path.string());
}

std::u16string Units(const uint8_t* data, size_t size) {
  std::u16string units(size / 2, u'\0');
  // The low byte comes first: 0x41 0x30 gives 0x3041.
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  return units;
}

SplitUnits SplitAtFirstUnit(std::u16string_view units) {
  // Five units whose first is 7 give cut 2: pattern is units 1 and 2, rest units 3 and 4. Empty
  // input is kept from the modulo by zero and gives two empty views.
  const size_t cut = units.empty() ? 0 : units[0] % units.size();
  return {units.substr(units.empty() ? 0 : 1, cut), units.substr(std::min(units.size(), cut + 1))};
}

std::string ExpectPagesAreTheLog(AppState& s, std::string_view log) {
  if (!bench::PagesHoldLog(s, log, "the input", false)) std::abort();
  std::string_view body = log;
  if (body.substr(0, kUtf8Bom.size()) == kUtf8Bom) body.remove_prefix(kUtf8Bom.size());
  return bench::LinesEndedByCrLf(body);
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
