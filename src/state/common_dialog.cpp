/*
 * Carries the dialog properties to the platform and the user's choice back into them. Opening and
 * saving share ShowFile, which builds a fresh request from the properties on each call, so callers
 * set them first. A cancelled dialog returns before any property is written.
 */
#include "state/common_dialog.h"

#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace bextu {
namespace {

// Splits "description|pattern|description|pattern" into pairs; a lone last description gets an
// empty pattern.
std::vector<std::pair<std::u16string, std::u16string>> ParseFilter(std::u16string_view filter) {
  std::vector<std::u16string> parts;
  // An empty filter gives no pairs at all, not one pair of empty strings.
  if (!filter.empty()) {
    std::size_t start = 0;
    while (true) {
      std::size_t bar = filter.find(u'|', start);
      // Without a further bar the count runs past the end, and substr cuts it to the rest of the
      // text.
      parts.emplace_back(filter.substr(start, bar - start));
      if (bar == std::u16string_view::npos) break;
      start = bar + 1;
    }
  }
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  // "a|b|c" splits into three parts and gives the pairs (a, b) and (c, empty).
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    pairs.emplace_back(parts[i], i + 1 < parts.size() ? parts[i + 1] : std::u16string());
  }
  return pairs;
}

}  // namespace

bool CommonDialog::ShowFile(bool save) {
  FileDialogRequest request;
  request.save = save;
  request.title = DialogTitle;
  request.initDir = InitDir;
  request.fileName = FileName;
  request.filters = ParseFilter(Filter);
  // The flag counts only when saving; ShowOpen ignores it even if an earlier save left it set.
  request.confirmOverwrite = save && (Flags & kOverwritePrompt) != 0;
  std::optional<std::u16string> chosen = platform_.ShowFileDialog(request);
  if (!chosen) return false;
  FileName = std::move(*chosen);
  return true;
}

bool CommonDialog::ShowOpen() {
  return ShowFile(false);
}

bool CommonDialog::ShowSave() {
  return ShowFile(true);
}

bool CommonDialog::ShowFont() {
  std::optional<Font> chosen = platform_.ShowFontDialog(Font{FontName, FontSize});
  if (!chosen) return false;
  FontName = std::move(chosen->name);
  FontSize = chosen->size;
  return true;
}

void CommonDialog::ShowHelp() {
  if (HelpCommand == kHelpContents) {
    platform_.ShowHelp(HelpFile);
  } else if (HelpCommand == kHelpQuit) {
    platform_.CloseHelp();
  }
}

}  // namespace bextu
