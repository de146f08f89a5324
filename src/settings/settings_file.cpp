#include "settings/settings_file.h"

#include <cerrno>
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

// The name of the default net, which the file holds in its place; empty when it is no net's.
std::u16string_view DefaultNetName(const Settings& e, const NetTable& t) {
  const bool inRange = e.defaultNet >= 0 && e.defaultNet < kNetCount;
  return inRange ? std::u16string_view(t.netName[e.defaultNet]) : u"";
}

// The file's text for the settings `e` and the nets `t`, with `defaultName` as the default net.
std::u16string SettingsText(const Settings& e, const NetTable& t, std::u16string_view defaultName) {
  LineWriter w;
  w.Line(u";;");
  w.Line(u";;bexTU.ini : ログページャー bexTU 初期化ファイル");
  w.Line(u";;");
  w.Line(u"");
  w.Line(kEnvHeader);
  w.Number(u"windowWidth=", e.windowWidth);
  w.Number(u"windowHeight=", e.windowHeight);
  w.Number(u"windowPosX=", e.windowTop);
  w.Number(u"windowPosY=", e.windowLeft);
  w.Line(u"logFilePattern=", e.logFilePattern);
  if (!e.defaultLogDir.empty()) w.Line(u"defaultLogDir=", e.defaultLogDir);
  w.Flag(u"logBackUp=", e.logBackUp);
  w.Line(u"defaultNetName=", defaultName);
  if (e.logFontName != kDefaultFontName) w.Line(u"logFontName=", e.logFontName);
  if (e.logFontSize != kDefaultFontSize) w.Line(u"logFontSize=", FloatText(e.logFontSize));
  w.Flag(u"defaultEditMode=", e.defaultEditMode);
  w.Flag(u"tempEnv=", e.tempEnv);
  w.Flag(u"newWindowSize=", e.newWindowSize);
  if (!e.quoteMark.empty()) w.Line(u"quoteMark=", e.quoteMark);
  for (int n = 0; n < kNetCount; ++n) {
    if (t.netName[n].empty()) continue;
    w.Line(u"");
    w.Line(kNetHeader);
    w.Line(u"netName=", t.netName[n]);
    if (!t.logFilePrefix[n].empty()) w.Line(u"logFilePrefix=", t.logFilePrefix[n]);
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

// Applies the lines of the settings file to settings, nets and the current net; returns the
// number of the first bad line, or nullopt when every line is good.
class SettingsReader {
 public:
  SettingsReader(Settings& settings, NetTable& nets, int16_t& currentNet)
      : settings_(settings), nets_(nets), currentNet_(currentNet) {}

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
    Settings& e = settings_;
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
    NetTable& t = nets_;
    std::u16string_view v;
    if (Key(line, u"netName=", v)) {
      t.netName[net_] = v;
      // An empty name is a free slot, never the default net.
      if (!v.empty() && v == settings_.defaultNetName) {
        settings_.defaultNet = static_cast<int16_t>(net_);
        currentNet_ = static_cast<int16_t>(net_);
      }
      return true;
    }
    if (Key(line, u"titleLine=", v)) return true;
    if (Key(line, u"logFilePrefix=", v)) return Text(v, t.logFilePrefix[net_]);
    if (Key(line, u"separator=", v)) {
      if (separators_ >= kSeparatorCount) return false;
      t.separator[separators_++][net_] = v;
      return true;
    }
    return false;
  }

  Settings& settings_;
  NetTable& nets_;
  int16_t& currentNet_;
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

// Reads the file at `path` into `settings`, `nets` and `currentNet`; a bad line or an unreadable
// file ends the program. False, with nothing read, when there is no file at `path`.
[[nodiscard]] bool ReadInto(AppState& s, std::u16string_view path, Settings& settings,
                            NetTable& nets, int16_t& currentNet) {
  std::string bytes;
  const int error = ReadWholeFile(ToFsPath(path), bytes).Code();
  if (error == ENOENT) return false;
  std::optional<int> badLine = 0;
  if (error == 0) badLine = SettingsReader(settings, nets, currentNet).Read(DecodeCp932(bytes));
  if (badLine) ReportBadFile(s, path, *badLine);
  return true;
}

// Replaces the file at `path` with `text`; a failure ends the program.
void WriteText(AppState& s, std::u16string_view path, std::u16string_view text) {
  if (!ReplaceFile(ToFsPath(path), EncodeCp932(text)).Failed()) return;
  const std::u16string message = std::u16string(path) + u"の作成に失敗しました。";
  s.platform.FatalFailure(message);
  ShowFailure(s, message);
  s.platform.EndProgram();
}

// Makes `merged` this run's value where this run changed it from `stored`.
template <typename T>
void TakeChange(T& merged, const T& mine, const T& stored) {
  if (mine != stored) merged = mine;
}

}  // namespace

void WriteSettingsFile(AppState& s, std::u16string_view path) {
  WriteText(s, path, SettingsText(s.settings, s.nets, DefaultNetName(s.settings, s.nets)));
  s.storedSettings = s.settings;
  s.storedNets = s.nets;
}

void ReadSettingsFile(AppState& s, std::u16string_view path) {
  if (!ReadInto(s, path, s.settings, s.nets, s.currentNet)) ReportBadFile(s, path, 0);
  s.storedSettings = s.settings;
  s.storedNets = s.nets;
}

void WriteSettingsAtExit(AppState& s, std::u16string_view path) {
  const Settings& mine = s.settings;
  const Settings& stored = s.storedSettings;
  // What the file holds now. A key the writer leaves out for its built-in value means that value;
  // one that a hand left out keeps what this run read.
  Settings merged = stored;
  merged.defaultLogDir.clear();
  merged.logFontName = kDefaultFontName;
  merged.logFontSize = kDefaultFontSize;
  merged.quoteMark.clear();
  merged.defaultNetName.clear();
  NetTable nets;
  int16_t currentNet = 0;
  if (!ReadInto(s, path, merged, nets, currentNet)) {
    WriteSettingsFile(s, path);
    return;
  }
  merged.windowWidth = mine.windowWidth;
  merged.windowHeight = mine.windowHeight;
  merged.windowTop = mine.windowTop;
  merged.windowLeft = mine.windowLeft;
  TakeChange(merged.logFilePattern, mine.logFilePattern, stored.logFilePattern);
  TakeChange(merged.defaultLogDir, mine.defaultLogDir, stored.defaultLogDir);
  TakeChange(merged.logBackUp, mine.logBackUp, stored.logBackUp);
  TakeChange(merged.logFontName, mine.logFontName, stored.logFontName);
  TakeChange(merged.logFontSize, mine.logFontSize, stored.logFontSize);
  TakeChange(merged.defaultEditMode, mine.defaultEditMode, stored.defaultEditMode);
  TakeChange(merged.tempEnv, mine.tempEnv, stored.tempEnv);
  TakeChange(merged.newWindowSize, mine.newWindowSize, stored.newWindowSize);
  TakeChange(merged.quoteMark, mine.quoteMark, stored.quoteMark);
  // The nets are one value, edited together in their dialog; the default net goes by its name.
  TakeChange(nets, s.nets, s.storedNets);
  std::u16string_view defaultName = merged.defaultNetName;
  TakeChange(defaultName, DefaultNetName(mine, s.nets), DefaultNetName(stored, s.storedNets));
  WriteText(s, path, SettingsText(merged, nets, defaultName));
}

}  // namespace bextu
