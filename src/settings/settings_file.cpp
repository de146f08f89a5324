/*
 * Writes the settings and the net table as a CP932 text file of key=value lines and reads them
 * back. The writer builds the whole text in memory before the file is replaced. The reader goes
 * line by line, remembers the current section and puts each value straight into AppState, so lines
 * before a bad one have already taken effect. A bad line, an unreadable file or a failed write
 * ends the program. The environment section has to precede the nets, because each netName line is
 * compared with the defaultNetName read before it.
 */
#include "settings/settings_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/failure_box.h"

namespace bextu {
namespace {

constexpr std::u16string_view kEnvHeader = u"[bexTU.Env]";
constexpr std::u16string_view kNetHeader = u"[bexTU.NetInf]";
// The writer leaves out a font name or size equal to these, and the reader leaves a field alone
// when its line is absent. The state must therefore hold the same values before reading.
constexpr std::u16string_view kDefaultFontName = u"Terminal";
constexpr float kDefaultFontSize = 13.5f;

// Collects the file's lines, each ended by CR LF.
class LineWriter {
 public:
  void Line(std::u16string_view text) {
    text_ += text;
    text_ += u"\r\n";
  }
  // Adds the key without a line end; the other overload appends the value and ends the line.
  void Line(std::u16string_view key, std::u16string_view value) {
    text_ += key;
    Line(value);
  }
  void Number(std::u16string_view key, int16_t value) { Line(key, DecimalText(value)); }
  void Flag(std::u16string_view key, int16_t value) { Line(key, value != 0 ? u"Yes" : u"No"); }
  const std::u16string& Text() const { return text_; }

 private:
  std::u16string text_;
};

std::u16string SettingsText(const AppState& s) {
  const Settings& e = s.settings;
  const NetTable& t = s.nets;
  LineWriter w;
  w.Line(u";;");
  w.Line(u";;bexTU.ini : ログページャー bexTU 初期化ファイル");
  w.Line(u";;");
  w.Line(u"");
  w.Line(kEnvHeader);
  w.Number(u"windowWidth=", e.windowWidth);
  w.Number(u"windowHeight=", e.windowHeight);
  // PosX goes with the top and PosY with the left, and EnvLine pairs them the same way. Changing
  // one side alone would swap the saved position.
  w.Number(u"windowPosX=", e.windowTop);
  w.Number(u"windowPosY=", e.windowLeft);
  w.Line(u"logFilePattern=", e.logFilePattern);
  if (!e.defaultLogDir.empty()) w.Line(u"defaultLogDir=", e.defaultLogDir);
  w.Flag(u"logBackUp=", e.logBackUp);
  // Guards the index into netName; out of range, the name is written empty and no net matches it
  // on reading.
  const bool defaultInRange = e.defaultNet >= 0 && e.defaultNet < kNetCount;
  w.Line(u"defaultNetName=", defaultInRange ? std::u16string_view(t.netName[e.defaultNet]) : u"");
  if (e.logFontName != kDefaultFontName) w.Line(u"logFontName=", e.logFontName);
  if (e.logFontSize != kDefaultFontSize) w.Line(u"logFontSize=", FloatText(e.logFontSize));
  w.Flag(u"defaultEditMode=", e.defaultEditMode);
  w.Flag(u"tempEnv=", e.tempEnv);
  w.Flag(u"newWindowSize=", e.newWindowSize);
  if (!e.quoteMark.empty()) w.Line(u"quoteMark=", e.quoteMark);
  // Free slots are skipped, so the nets close up on the next read: nets in slots 0 and 2 come back
  // in 0 and 1. That is why the default net is saved by name and not by index.
  for (int n = 0; n < kNetCount; ++n) {
    if (t.netName[n].empty()) continue;
    w.Line(u"");
    w.Line(kNetHeader);
    w.Line(u"netName=", t.netName[n]);
    if (!t.logFilePrefix[n].empty()) w.Line(u"logFilePrefix=", t.logFilePrefix[n]);
    // Empty separators are skipped too, so later ones move up when read back.
    for (int k = 0; k < kSeparatorCount; ++k) {
      if (!t.separator[k][n].empty()) w.Line(u"separator=", t.separator[k][n]);
    }
  }
  return w.Text();
}

// Splits text at CR LF, a lone CR or a lone LF; a line end at the very end opens no new line.
std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  // The pieces are views into text, which must outlive them.
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    char16_t c = text[i];
    if (c != u'\r' && c != u'\n') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    // CR LF counts as one line end: in "a", CR, LF, "b" the CR at 1 ends "a", i jumps to 3 and "b"
    // starts there. Stepping by 1 would add an empty line and shift the reported line numbers.
    i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
    start = i;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The section decides which keys a line may have; under None, before the first header, a key line
// is bad.
enum class Section { None, Env, NetInf };

// Applies the lines of the settings file to the state; returns the number of the first bad
// line, or nullopt when every line is good.
class SettingsReader {
 public:
  explicit SettingsReader(AppState& s) : s_(s) {}

  std::optional<int> Read(std::u16string_view text) {
    int lineNo = 0;
    for (std::u16string_view line : SplitLines(text)) {
      // Counts from 1 and includes blank and comment lines, so the number matches a text editor's;
      // 0 stays free for a file that cannot be read.
      ++lineNo;
      if (!Apply(line)) return lineNo;
    }
    return std::nullopt;
  }

 private:
  [[nodiscard]] bool Apply(std::u16string_view line) {
    if (line.empty() || line[0] == u';') return true;
    if (line[0] == u'[') return Header(line.substr(1));
    switch (section_) {
      case Section::Env:
        return EnvLine(line);
      case Section::NetInf:
        return NetLine(line);
      case Section::None:
        break;
    }
    return false;
  }

  [[nodiscard]] bool Header(std::u16string_view rest) {
    // The leading bracket is already cut off, hence substr(1) on both headers. Text after the
    // closing bracket is ignored.
    if (rest.starts_with(kEnvHeader.substr(1))) {
      section_ = Section::Env;
      return true;
    }
    if (!rest.starts_with(kNetHeader.substr(1))) return false;
    // Each net header opens the next slot, from -1 to 0 for the first. One header more than the
    // table has slots makes the file bad.
    if (++net_ >= kNetCount) return false;
    separators_ = 0;
    section_ = Section::NetInf;
    return true;
  }

  static bool Key(std::u16string_view line, std::u16string_view key, std::u16string_view& value) {
    // The key must match exactly from the line's start, case and equals sign included; a space
    // before the sign makes the line bad.
    if (!line.starts_with(key)) return false;
    value = line.substr(key.size());
    return true;
  }

  [[nodiscard]] static bool Number(std::u16string_view value, int16_t& field) {
    std::optional<int16_t> number = ToInt16(LeadingNumber(value));
    // A number that does not convert makes the line bad and leaves the field unchanged.
    if (!number) return false;
    field = *number;
    return true;
  }

  [[nodiscard]] static bool Number(std::u16string_view value, float& field) {
    std::optional<float> number = ToFloat(LeadingNumber(value));
    if (!number) return false;
    field = *number;
    return true;
  }

  [[nodiscard]] static bool Text(std::u16string_view value, std::u16string& field) {
    field = value;
    return true;
  }

  [[nodiscard]] static bool Flag(std::u16string_view value, int16_t& field) {
    // Only the start is compared, case-sensitively, so text after the word does no harm; -1 is the
    // yes value that the dialogs test for.
    if (value.starts_with(u"Yes")) {
      field = -1;
    } else if (value.starts_with(u"No")) {
      field = 0;
    } else {
      return false;
    }
    return true;
  }

  [[nodiscard]] bool EnvLine(std::u16string_view line) {
    Settings& e = s_.settings;
    std::u16string_view v;
    if (Key(line, u"windowWidth=", v)) return Number(v, e.windowWidth);
    if (Key(line, u"windowHeight=", v)) return Number(v, e.windowHeight);
    if (Key(line, u"windowPosX=", v)) return Number(v, e.windowTop);
    if (Key(line, u"windowPosY=", v)) return Number(v, e.windowLeft);
    if (Key(line, u"defaultLogDir=", v)) return Text(v, e.defaultLogDir);
    if (Key(line, u"logFilePattern=", v)) return Text(v, e.logFilePattern);
    if (Key(line, u"quoteMark=", v)) return Text(v, e.quoteMark);
    if (Key(line, u"logBackUp=", v)) return Flag(v, e.logBackUp);
    // Just remembered here; NetLine turns it into an index when a net of that name turns up.
    if (Key(line, u"defaultNetName=", v)) return Text(v, e.defaultNetName);
    if (Key(line, u"logFontName=", v)) return Text(v, e.logFontName);
    if (Key(line, u"logFontSize=", v)) return Number(v, e.logFontSize);
    if (Key(line, u"defaultEditMode=", v)) return Flag(v, e.defaultEditMode);
    if (Key(line, u"tempEnv=", v)) return Flag(v, e.tempEnv);
    if (Key(line, u"newWindowSize=", v)) return Flag(v, e.newWindowSize);
    return false;
  }

  [[nodiscard]] bool NetLine(std::u16string_view line) {
    NetTable& t = s_.nets;
    std::u16string_view v;
    if (Key(line, u"netName=", v)) {
      t.netName[net_] = v;
      // An empty name is a free slot, never the default net.
      if (!v.empty() && v == s_.settings.defaultNetName) {
        // With two nets of the default's name the later one wins. If none matches, both indexes
        // keep the values they had before reading.
        s_.settings.defaultNet = static_cast<int16_t>(net_);
        s_.currentNet = static_cast<int16_t>(net_);
      }
      return true;
    }
    // Accepted but not used, and SettingsText does not write it, so the line disappears at the
    // next save.
    if (Key(line, u"titleLine=", v)) return true;
    if (Key(line, u"logFilePrefix=", v)) return Text(v, t.logFilePrefix[net_]);
    if (Key(line, u"separator=", v)) {
      // Counted per net, as Header resets the counter; one separator too many makes the file bad.
      if (separators_ >= kSeparatorCount) return false;
      t.separator[separators_++][net_] = v;
      return true;
    }
    return false;
  }

  AppState& s_;
  Section section_ = Section::None;
  int net_ = -1;
  int separators_ = 0;
};

// Reports a bad settings file at line `lineNo` and ends the program.
[[noreturn]] void ReportBadFile(AppState& s, std::u16string_view path, int lineNo) {
  std::u16string text(path);
  text += u"が異常です。Line No. ";
  text += DecimalText(lineNo);
  s.platform.FatalFailure(text);
  s.platform.MessageBox(text, Buttons::Ok, Icon::Stop, u"bexTU:メッセージ");
  s.platform.EndProgram();
}

}  // namespace

void WriteSettingsFile(AppState& s, std::u16string_view path) {
  // A result of 0 means success; anything else is reported and ends the program.
  if (ReplaceFile(ToFsPath(path), EncodeCp932(SettingsText(s))) == 0) return;
  const std::u16string text = std::u16string(path) + u"の作成に失敗しました。";
  s.platform.FatalFailure(text);
  ShowFailure(s, text);
  s.platform.EndProgram();
}

void ReadSettingsFile(AppState& s, std::u16string_view path) {
  std::string bytes;
  std::optional<int> badLine = 0;
  if (ReadWholeFile(ToFsPath(path), bytes) == 0)
    badLine = SettingsReader(s).Read(DecodeCp932(bytes));
  if (badLine) ReportBadFile(s, path, *badLine);
}

}  // namespace bextu
