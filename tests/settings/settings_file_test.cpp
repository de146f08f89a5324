/*
 * Checks how the settings are written to and read from bexTU.ini, byte for byte on the writing
 * side and field by field on the reading side. Reading goes over a state that already holds the
 * built-in settings, so SetDefaultSettings has to come first and a key missing from the file keeps
 * its built-in value. A bad line, an unreadable file or a failed write is reported in one message,
 * after which the program ends; the fake platform records both and the end arrives as a ProgramEnd
 * exception. Net definitions are indexed by separator first and net second throughout.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/startup.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "support/fake_platform.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

namespace fs = std::filesystem;

// The second comment line of every settings file, in CP932.
const std::string kTitleComment =
    ";;bexTU.ini : \x83\x8d\x83\x4f\x83\x79\x81\x5b\x83\x57\x83\x83\x81\x5b bexTU "
    "\x8f\x89\x8a\xfa\x89\xbb\x83\x74\x83\x40\x83\x43\x83\x8b";

// These are the exact bytes for unchanged built-in settings. The directory, font, quote mark and
// file prefix lines are absent because they are written only for other values. The blank after
// "From" belongs to the separator, and an empty line precedes each section header.
const std::string kBuiltInFile = ";;\r\n" + kTitleComment +
                                 "\r\n"
                                 ";;\r\n"
                                 "\r\n"
                                 "[bexTU.Env]\r\n"
                                 "windowWidth=8000\r\n"
                                 "windowHeight=6800\r\n"
                                 "windowPosX=0\r\n"
                                 "windowPosY=0\r\n"
                                 "logFilePattern=*.log\r\n"
                                 "logBackUp=Yes\r\n"
                                 "defaultNetName=UNIX-MAIL\r\n"
                                 "defaultEditMode=No\r\n"
                                 "tempEnv=No\r\n"
                                 "newWindowSize=No\r\n"
                                 "\r\n"
                                 "[bexTU.NetInf]\r\n"
                                 "netName=UNIX-MAIL\r\n"
                                 "separator=From \r\n";

// Every field the settings file carries, compared as a whole.
void ExpectSameSettings(const AppState& a, const AppState& b) {
  // The checks are EXPECT and not ASSERT, so one call reports all fields that differ.
  const Settings& x = a.settings;
  const Settings& y = b.settings;
  EXPECT_EQ(x.windowWidth, y.windowWidth);
  EXPECT_EQ(x.windowHeight, y.windowHeight);
  EXPECT_EQ(x.windowTop, y.windowTop);
  EXPECT_EQ(x.windowLeft, y.windowLeft);
  EXPECT_EQ(x.logFilePattern, y.logFilePattern);
  EXPECT_EQ(x.defaultLogDir, y.defaultLogDir);
  EXPECT_EQ(x.logBackUp, y.logBackUp);
  // The default net is compared by index. Its name as read, defaultNetName, is not compared here;
  // the write-then-read test checks it separately.
  EXPECT_EQ(x.defaultNet, y.defaultNet);
  EXPECT_EQ(x.logFontName, y.logFontName);
  EXPECT_EQ(x.logFontSize, y.logFontSize);
  EXPECT_EQ(x.defaultEditMode, y.defaultEditMode);
  EXPECT_EQ(x.tempEnv, y.tempEnv);
  EXPECT_EQ(x.newWindowSize, y.newWindowSize);
  EXPECT_EQ(x.quoteMark, y.quoteMark);
  EXPECT_EQ(a.nets.netName, b.nets.netName);
  EXPECT_EQ(a.nets.logFilePrefix, b.nets.logFilePrefix);
  EXPECT_EQ(a.nets.separator, b.nets.separator);
  EXPECT_EQ(a.currentNet, b.currentNet);
}

// A state record of its own with the built-in settings, as the start-up has it before it reads
// the settings file, and the platform it reports to.
struct DefaultState {
  DefaultState() { SetDefaultSettings(s); }
  // Declared before s, which is built on it; members are constructed in the order of declaration.
  FakePlatform platform;
  AppState s{platform};
};

// The members build on each other in order: dir gives the folder for ini, and fake is the platform
// that s reports to. Changing their order would use a member before it is constructed.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultSettings(s); }

  void WriteBytes(const std::string& bytes) { dir.Write("bexTU.ini", bytes); }
  std::string ReadBytes() const { return ReadFileBytes(ToFsPath(ini)); }
  // Reads `bytes` as the settings file into `s`.
  void Load(const std::string& bytes) {
    // The lines are read over whatever s holds at this point, so a second Load in one test does
    // not start from the built-in settings again.
    WriteBytes(bytes);
    ReadSettingsFile(s, ini);
  }
  // The file body of an Env section holding `lines`.
  static std::string Env(const std::string& lines) { return "[bexTU.Env]\r\n" + lines; }

  TempDir dir;
  // The name is appended directly, so folder() has to end with a path separator.
  std::u16string ini = dir.folder() + u"bexTU.ini";
  FakePlatform fake;
  AppState s{fake};
};

TEST_F(SettingsFileTest, BuiltInValuesGiveTheExactFile) {
  WriteSettingsFile(s, ini);
  EXPECT_EQ(ReadBytes(), kBuiltInFile);
  EXPECT_TRUE(fake.messages.empty());
  // The write goes through a temporary file next to the target, and none may remain after success.
  EXPECT_FALSE(fs::exists(ToFsPath(ini + u".tmp")));
}

TEST_F(SettingsFileTest, OptionalLinesAppearForOtherValues) {
  s.settings.windowWidth = 12000;
  // The names in the file are crossed: the top is written as windowPosX and the left as
  // windowPosY, so -300 and 450 appear in that order.
  s.settings.windowTop = -300;
  s.settings.windowLeft = 450;
  // An empty pattern still gets its line, "logFilePattern=", since leaving the key out would bring
  // back *.log on the next read.
  s.settings.logFilePattern = u"";
  // The text is written in CP932, so the two katakana become the bytes 83 8D 83 4F.
  s.settings.defaultLogDir = u"/home/u/ログ";
  s.settings.logBackUp = 0;
  s.settings.logFontName = u"terminal";
  s.settings.logFontSize = 10.5f;
  s.settings.defaultEditMode = -1;
  s.settings.tempEnv = -1;
  s.settings.newWindowSize = -1;
  s.settings.quoteMark = u"＞ ";
  s.nets.netName[1] = u"PC-VAN";
  s.nets.logFilePrefix[1] = u"pv";
  // Only separators 1 and 3 of net 1 are filled. The writer skips the empty ones, so the file has
  // two lines following each other and the gaps are lost.
  s.nets.separator[1][1] = u"#s";
  s.nets.separator[3][1] = u"--";
  // The file holds the net's name and not its index, so 1 is written as defaultNetName=PC-VAN.
  s.settings.defaultNet = 1;
  WriteSettingsFile(s, ini);
  const std::string expected = ";;\r\n" + kTitleComment +
                               "\r\n"
                               ";;\r\n"
                               "\r\n"
                               "[bexTU.Env]\r\n"
                               "windowWidth=12000\r\n"
                               "windowHeight=6800\r\n"
                               "windowPosX=-300\r\n"
                               "windowPosY=450\r\n"
                               "logFilePattern=\r\n"
                               "defaultLogDir=/home/u/\x83\x8d\x83\x4f\r\n"
                               "logBackUp=No\r\n"
                               "defaultNetName=PC-VAN\r\n"
                               "logFontName=terminal\r\n"
                               "logFontSize=10.5\r\n"
                               "defaultEditMode=Yes\r\n"
                               "tempEnv=Yes\r\n"
                               "newWindowSize=Yes\r\n"
                               "quoteMark=\x81\x84 \r\n"
                               "\r\n"
                               "[bexTU.NetInf]\r\n"
                               "netName=UNIX-MAIL\r\n"
                               "separator=From \r\n"
                               "\r\n"
                               "[bexTU.NetInf]\r\n"
                               "netName=PC-VAN\r\n"
                               "logFilePrefix=pv\r\n"
                               "separator=#s\r\n"
                               "separator=--\r\n";
  EXPECT_EQ(ReadBytes(), expected);
}

TEST_F(SettingsFileTest, FontSizeLineOnlyForAnotherSize) {
  // 13.5 is the built-in size and gives no line. Other sizes are written with as many decimals as
  // they need: 12, 8 and 13.25.
  const std::pair<float, std::string> cases[] = {{13.5f, ""},
                                                 {12.0f, "logFontSize=12\r\n"},
                                                 {8.0f, "logFontSize=8\r\n"},
                                                 {13.25f, "logFontSize=13.25\r\n"}};
  for (const auto& [size, line] : cases) {
    s.settings.logFontSize = size;
    WriteSettingsFile(s, ini);
    std::string bytes = ReadBytes();
    if (line.empty()) {
      EXPECT_EQ(bytes.find("logFontSize"), std::string::npos) << size;
    } else {
      // Searching for the neighbouring lines too pins the place of the size: after the default net
      // and before the edit mode, with no font name line between.
      EXPECT_NE(bytes.find("defaultNetName=UNIX-MAIL\r\n" + line + "defaultEditMode="),
                std::string::npos)
          << size;
    }
  }
}

TEST_F(SettingsFileTest, WriteThenReadGivesTheSameState) {
  // The window values take in both ends of the 16-bit range and a negative number, to show that
  // none is changed on the way.
  s.settings.windowWidth = -1;
  s.settings.windowHeight = 32767;
  s.settings.windowTop = -32768;
  s.settings.windowLeft = 77;
  s.settings.logFilePattern = u"*.txt";
  s.settings.defaultLogDir = u"C:\\LOG\\";
  s.settings.logBackUp = 0;
  s.settings.logFontName = u"ＭＳ Ｐゴシック";
  s.settings.logFontSize = 9.75f;
  s.settings.defaultEditMode = -1;
  s.settings.tempEnv = -1;
  s.settings.newWindowSize = -1;
  // Blanks at both ends have to survive, since the reader takes a string value verbatim up to the
  // line end.
  s.settings.quoteMark = u" > ";
  // All five net slots are used, so the indexes stay the same through the file; with a free slot
  // between them they would move up.
  s.nets.netName = {u"UNIX-MAIL", u"日経MIX", u" spaced ", u"D", u"E"};
  s.nets.logFilePrefix = {u"", u"nm", u"", u"d", u"e"};
  for (int k = 0; k < kSeparatorCount; ++k) s.nets.separator[k][1] = u"sep" + DecimalText(k);
  s.nets.separator[0][4] = u" 　#n ";
  s.settings.defaultNet = 2;
  // Reading sets currentNet along with defaultNet, so the written state needs the same value for
  // the comparison to hold.
  s.currentNet = 2;
  WriteSettingsFile(s, ini);

  // A separate state makes sure that the values compared have come through the file.
  DefaultState read;
  ReadSettingsFile(read.s, ini);
  ExpectSameSettings(read.s, s);
  // The name is kept with its blanks, which the exact comparison with the net names needs.
  EXPECT_EQ(read.s.settings.defaultNetName, u" spaced ");
  EXPECT_TRUE(read.platform.messages.empty());
}

TEST_F(SettingsFileTest, ReadingAndWritingAgainKeepsTheBytes) {
  // A hand-written file in the writer's own form, with a byte that is not CP932.
  const std::string file = kBuiltInFile + "\r\n[bexTU.NetInf]\r\nnetName=\x83\x8d\x80X\r\n";
  // The byte 80 in the net name has to pass through the UTF-16 state and come out unchanged. The
  // added net has no separator, and none may be added for it.
  Load(file);
  WriteSettingsFile(s, ini);
  EXPECT_EQ(ReadBytes(), file);
}

TEST_F(SettingsFileTest, CommentsAndEmptyLinesChangeNothing) {
  const DefaultState before;
  // No section header is in force here: comments and empty lines are accepted before any section,
  // and a header behind a semicolon opens none.
  Load(";;\r\n; windowWidth=1\r\n\r\n;[bexTU.Env]\r\n\r\n");
  ExpectSameSettings(s, before.s);
  // An empty file is valid and is not reported.
  Load("");
  ExpectSameSettings(s, before.s);
  EXPECT_TRUE(fake.messages.empty());
}

// One file body, a test on the state read from it, and a label that names the case when it fails.
struct ValueCase {
  std::string body;
  std::function<bool(const AppState&)> check;
  const char* what;
};

TEST_F(SettingsFileTest, ValuesFollowTheValueRules) {
  // A number skips leading blanks, takes the longest numeric start and ignores the rest, so "
  // -1.2e3x" gives -1200 and a value without digits gives 0. Whole numbers round halves to even:
  // 13.5 becomes 14 and 2.5 becomes 2. A flag looks only at its start, so "Yesss" is Yes and
  // "Nope" is No. Strings are kept whole, including blanks and a further "=". When a key is
  // repeated, the last line counts.
  const ValueCase cases[] = {
      {Env("windowWidth=800abc\r\n"), [](auto& a) { return a.settings.windowWidth == 800; },
       "digits then letters"},
      {Env("windowWidth=\r\n"), [](auto& a) { return a.settings.windowWidth == 0; }, "empty"},
      {Env("windowWidth=13.5\r\n"), [](auto& a) { return a.settings.windowWidth == 14; },
       "13.5 to even"},
      {Env("windowWidth=2.5\r\n"), [](auto& a) { return a.settings.windowWidth == 2; },
       "2.5 to even"},
      {Env("windowWidth=32767\r\n"), [](auto& a) { return a.settings.windowWidth == 32767; },
       "largest"},
      {Env("windowHeight=-32768\r\n"), [](auto& a) { return a.settings.windowHeight == -32768; },
       "smallest"},
      {Env("windowWidth= 800\r\n"), [](auto& a) { return a.settings.windowWidth == 800; },
       "blank after = of a number is skipped by the number"},
      {Env("windowHeight=  -1.2e3x\r\n"), [](auto& a) { return a.settings.windowHeight == -1200; },
       "blanks, sign, exponent"},
      {Env("windowPosX=-300\r\nwindowPosY=450\r\n"),
       [](auto& a) { return a.settings.windowTop == -300 && a.settings.windowLeft == 450; },
       "X is the top, Y the left"},
      {Env("logBackUp=No\r\nlogBackUp=Yesss\r\n"),
       [](auto& a) { return a.settings.logBackUp == -1; }, "Yes prefix"},
      {Env("logBackUp=Nope\r\n"), [](auto& a) { return a.settings.logBackUp == 0; }, "No prefix"},
      {Env("tempEnv=Yes\r\nnewWindowSize=Yes\r\ndefaultEditMode=Yes\r\n"),
       [](auto& a) {
         // Yes is stored as -1 and No as 0, not as 1 and 0.
         return a.settings.tempEnv == -1 && a.settings.newWindowSize == -1 &&
                a.settings.defaultEditMode == -1;
       },
       "flags"},
      {Env("logFontSize=10.5pt\r\n"), [](auto& a) { return a.settings.logFontSize == 10.5f; },
       "font size"},
      {Env("logFontSize=abc\r\n"), [](auto& a) { return a.settings.logFontSize == 0; },
       "font size without a number"},
      {Env("logFontSize=3.4e38\r\n"), [](auto& a) { return a.settings.logFontSize == 3.4e38f; },
       "font size near the float limit"},
      {Env("logFontName=" + EncodeCp932(u"ＭＳ ゴシック") + "\r\nquoteMark=> \r\n"),
       [](auto& a) {
         return a.settings.logFontName == u"ＭＳ ゴシック" && a.settings.quoteMark == u"> ";
       },
       "strings verbatim"},
      {Env("logFilePattern= *.log \r\n"),
       [](auto& a) { return a.settings.logFilePattern == u" *.log "; }, "blanks kept"},
      {Env("defaultLogDir=a=b\r\n"), [](auto& a) { return a.settings.defaultLogDir == u"a=b"; },
       "value with ="},
      {Env("windowWidth=1\r\nwindowWidth=2\r\n"),
       [](auto& a) { return a.settings.windowWidth == 2; }, "last line wins"},
      {"[bexTU.Env]trailing text\r\nwindowWidth=5\r\n",
       [](auto& a) { return a.settings.windowWidth == 5; }, "header with trailing text"},
      {"[bexTU.NetInf]\r\nnetName=A\r\n[bexTU.Env]\r\nwindowWidth=6\r\n",
       [](auto& a) { return a.settings.windowWidth == 6 && a.nets.netName[0] == u"A"; },
       "second Env after a net"},
      {"[bexTU.NetInf]\r\nnetName=A\r\ntitleLine=anything\r\nlogFilePrefix=a\r\n",
       [](auto& a) { return a.nets.logFilePrefix[0] == u"a"; }, "titleLine accepted"},
      {"[bexTU.NetInf]\r\nnetName=UNIX-MAIL\r\nlogFilePrefix=mb\r\n",
       [](auto& a) {
         // A section for the first net that names no separator keeps the built-in "From " in its
         // first place.
         return a.nets.separator[0][0] == u"From " && a.nets.logFilePrefix[0] == u"mb";
       },
       "no separator line keeps From"},
      {Env("windowWidth=1\r\n"),
       [](auto& a) {
         return a.nets.netName[0] == u"UNIX-MAIL" && a.nets.separator[0][0] == u"From ";
       },
       "no net section keeps the built-in net"},
      {"[bexTU.NetInf]\nnetName=A\rseparator=x\r\n\nseparator=y",
       [](auto& a) { return a.nets.separator[0][0] == u"x" && a.nets.separator[1][0] == u"y"; },
       "LF, CR and a last line without an end"},
      {"[bexTU.NetInf]\r\nnetName=\x93\xfa\x8c\x6f\r\n",
       [](auto& a) { return a.nets.netName[0] == u"日経"; }, "CP932 text"},
  };
  for (const auto& c : cases) {
    // Each case gets a state of its own, so a value from an earlier case cannot make a later check
    // pass.
    DefaultState read;
    WriteBytes(c.body);
    ReadSettingsFile(read.s, ini);
    EXPECT_TRUE(c.check(read.s)) << c.what;
    EXPECT_TRUE(read.platform.messages.empty()) << c.what;
  }
}

// The line is the number expected in the message, counted from 1 and including comments and empty
// lines.
struct BadCase {
  std::string body;
  int line;
  const char* what;
};

// Returns an empty string when times is zero or negative.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST_F(SettingsFileTest, BadLinesEndTheProgramWithTheirNumber) {
  const BadCase cases[] = {
      {"windowWidth=800\r\n", 1, "key before any section"},
      {";c\r\n\r\n[bexTU.env]\r\n", 3, "header in other case"},
      {"[Other]\r\n", 1, "unknown header"},
      {"[\r\n", 1, "bare ["},
      {"[bexTU.Env\r\n", 1, "header without ]"},
      {Env("windowWidth =800\r\n"), 2, "blank before ="},
      {Env("logBackUp= Yes\r\n"), 2, "blank after = of a flag"},
      {Env("   \r\n"), 2, "blanks only"},
      {Env("windowwidth=1\r\n"), 2, "key in other case"},
      {Env("logBackUp=yes\r\n"), 2, "yes in lower case"},
      {Env("logBackUp=\r\n"), 2, "empty flag"},
      {Env("defaultEditMode=Ye\r\n"), 2, "short Yes"},
      {Env("tempEnv=N\r\n"), 2, "short No"},
      {Env("windowWidth=1\r\nwindowWidth=32768\r\n"), 3, "above 32767"},
      {Env("windowHeight=-32769\r\n"), 2, "below -32768"},
      {Env("windowPosX=32767.5\r\n"), 2, "rounds to 32768"},
      {Env("windowPosY=1e10\r\n"), 2, "exponent out of range"},
      {Env("windowWidth=" + std::string(400, '9') + "\r\n"), 2, "huge digit string"},
      {Env("windowWidth=1e40\r\n"), 2, "width beyond 16 bits"},
      {Env("windowHeight=1e40\r\n"), 2, "height beyond 16 bits"},
      {Env("windowPosX=-1e40\r\n"), 2, "top beyond 16 bits"},
      {Env("windowPosY=1e40\r\n"), 2, "left beyond 16 bits"},
      {Env("logFontSize=1e40\r\n"), 2, "font size beyond a float"},
      {Env("logFontSize=-1e40\r\n"), 2, "negative font size beyond a float"},
      {Env("logFontSize=" + std::string(400, '9') + "\r\n"), 2, "font size beyond a double"},
      {Env("netName=A\r\n"), 2, "net key in Env"},
      {Env("titleLine=A\r\n"), 2, "titleLine in Env"},
      {"[bexTU.NetInf]\r\nnetName=A\r\nwindowWidth=1\r\n", 3, "Env key in a net"},
      {"[bexTU.NetInf]\r\nNetName=A\r\n", 2, "net key in other case"},
      {Repeat("[bexTU.NetInf]\r\nnetName=N\r\n", 5) + "; sixth\r\n[bexTU.NetInf]\r\n", 12,
       "sixth net header"},
      {"[bexTU.NetInf]\r\nnetName=A\r\n" + Repeat("separator=s\r\n", 5) + "separator=six\r\n", 8,
       "sixth separator"},
      {"[bexTU.Env]\nwindowWidth=1\nbad\n", 3, "LF ends"},
      {"[bexTU.Env]\rwindowWidth=1\rbad", 3, "CR ends"},
      {"[bexTU.Env]\r\n\nbad\r\n", 3, "CR LF then LF is an empty line between"},
  };
  for (const auto& c : cases) {
    DefaultState read;
    const FakePlatform& f = read.platform;
    WriteBytes(c.body);
    // The program's end is an exception under test, which lets the loop go on to the next case.
    EXPECT_THROW(ReadSettingsFile(read.s, ini), ProgramEnd) << c.what;
    // An ASSERT, because the checks that follow index the first message.
    ASSERT_EQ(f.messages.size(), 1u) << c.what;
    EXPECT_EQ(f.messages[0].text, ini + u"が異常です。Line No. " + DecimalText(c.line)) << c.what;
    EXPECT_EQ(f.messages[0].icon, Icon::Stop) << c.what;
    EXPECT_EQ(f.messages[0].buttons, Buttons::Ok) << c.what;
    EXPECT_EQ(f.messages[0].title, u"bexTU:メッセージ") << c.what;
    // The program has to end exactly once, and the failure it records is the same text that the
    // user was shown.
    EXPECT_EQ(f.endCount, 1) << c.what;
    EXPECT_EQ(f.fatalFailure, f.messages[0].text) << c.what;
  }
}

TEST_F(SettingsFileTest, SeparatorCounterStartsAgainInEachNet) {
  // The file holds ten separators, five for each net. A counter that ran on over both nets would
  // refuse the sixth, the first one of net B.
  Load("[bexTU.NetInf]\r\nnetName=A\r\n" + Repeat("separator=a\r\n", 5) +
       "[bexTU.NetInf]\r\nnetName=B\r\n" + Repeat("separator=b\r\n", 5));
  for (int k = 0; k < kSeparatorCount; ++k) {
    EXPECT_EQ(s.nets.separator[k][0], u"a");
    EXPECT_EQ(s.nets.separator[k][1], u"b");
  }
}

TEST_F(SettingsFileTest, FileThatCannotBeReadIsLineZero) {
  // One path does not exist and the other is a folder; both are reported alike.
  const std::u16string paths[] = {ini + u".missing", dir.folder()};
  for (const auto& path : paths) {
    FakePlatform f;
    AppState a{f};
    EXPECT_THROW(ReadSettingsFile(a, path), ProgramEnd);
    ASSERT_EQ(f.messages.size(), 1u);
    // No line was read, so the number is 0, which no bad line can have since lines count from 1.
    EXPECT_EQ(f.messages[0].text, path + u"が異常です。Line No. 0");
    EXPECT_EQ(f.messages[0].icon, Icon::Stop);
    EXPECT_EQ(f.endCount, 1);
    EXPECT_EQ(f.fatalFailure, f.messages[0].text);
  }
}

TEST_F(SettingsFileTest, DefaultNetNameSelectsTheNet) {
  struct Case {
    std::string body;
    int16_t net;
    const char* what;
  };
  // A, B and C take the indexes 0, 1 and 2 when this follows an Env section.
  const std::string nets =
      "[bexTU.NetInf]\r\nnetName=A\r\n[bexTU.NetInf]\r\nnetName=B\r\n"
      "[bexTU.NetInf]\r\nnetName=C\r\n";
  // The name is compared exactly, case and blanks included, as each netName line is read. A
  // default named after the nets therefore comes too late and selects net 0, although C exists.
  // With C defined twice, at 2 and 3, the later one replaces the earlier match.
  const Case cases[] = {
      {Env("defaultNetName=B\r\n") + nets, 1, "names the second net"},
      {Env("defaultNetName=Z\r\n") + nets, 0, "names no net"},
      {Env("defaultNetName=b\r\n") + nets, 0, "case differs"},
      {Env("defaultNetName=B \r\n") + nets, 0, "trailing blank differs"},
      {Env("defaultNetName=C\r\n") + nets + "[bexTU.NetInf]\r\nnetName=C\r\n", 3,
       "last match wins"},
      {nets + Env("defaultNetName=C\r\n"), 0, "named after the nets"},
      {"[bexTU.NetInf]\r\nlogFilePrefix=x\r\n[bexTU.NetInf]\r\nnetName=\r\n", 0,
       "an empty name is no net"},
  };
  for (const auto& c : cases) {
    DefaultState read;
    WriteBytes(c.body);
    ReadSettingsFile(read.s, ini);
    EXPECT_EQ(read.s.settings.defaultNet, c.net) << c.what;
    // The net in use follows the default, also when no name matched and both stay at 0.
    EXPECT_EQ(read.s.currentNet, c.net) << c.what;
  }
}

TEST_F(SettingsFileTest, UnmatchedDefaultNameWritesNetZero) {
  // No net is called Gone, so the default falls to index 0, which the file names A.
  Load(Env("defaultNetName=Gone\r\n") + "[bexTU.NetInf]\r\nnetName=A\r\n");
  WriteSettingsFile(s, ini);
  // The write goes by the index, so the name that matched nothing is replaced in the file. The
  // line ends on both sides make sure that the whole line is compared.
  EXPECT_NE(ReadBytes().find("\r\ndefaultNetName=A\r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, FreeSlotsCloseUpThroughTheFile) {
  // An empty name marks a free slot. Slots 1, 3 and 4 are free here, so NIFTY moves from index 2
  // to 1 when the file is read back.
  s.nets.netName = {u"UNIX-MAIL", u"", u"NIFTY", u"", u""};
  // A prefix in a free slot belongs to no net and must not reach the file.
  s.nets.logFilePrefix[1] = u"orphan";
  s.nets.separator[2][2] = u"#n";
  s.nets.separator[4][2] = u"#m";
  // The default refers to NIFTY by its old index. Since the file stores the name, reading finds it
  // again at its new index 1.
  s.settings.defaultNet = 2;
  WriteSettingsFile(s, ini);
  std::string bytes = ReadBytes();
  EXPECT_NE(bytes.find("\r\n[bexTU.NetInf]\r\nnetName=UNIX-MAIL\r\nseparator=From \r\n"
                       "\r\n[bexTU.NetInf]\r\nnetName=NIFTY\r\nseparator=#n\r\nseparator=#m\r\n"),
            std::string::npos);
  EXPECT_EQ(bytes.find("orphan"), std::string::npos);
  // The last line is 14 bytes long, so this shows that nothing, not even an empty line, follows
  // the last net.
  EXPECT_EQ(bytes.substr(bytes.size() - 14), "separator=#m\r\n");

  FakePlatform f;
  // Unlike DefaultState, this state is read into without SetDefaultSettings being called first.
  AppState t{f};
  ReadSettingsFile(t, ini);
  EXPECT_EQ(t.nets.netName[0], u"UNIX-MAIL");
  EXPECT_EQ(t.nets.netName[1], u"NIFTY");
  EXPECT_EQ(t.nets.netName[2], u"");
  // The separators close up too: places 2 and 4 of the old slot become places 0 and 1 of net 1.
  EXPECT_EQ(t.nets.separator[0][1], u"#n");
  EXPECT_EQ(t.nets.separator[1][1], u"#m");
  EXPECT_EQ(t.settings.defaultNet, 1);
  EXPECT_EQ(t.currentNet, 1);
}

TEST_F(SettingsFileTest, UnwritablePathReportsCreationFailure) {
  // The folder is missing and the writer does not create it, so the file cannot be made.
  std::u16string path = dir.folder() + u"no-such-folder/bexTU.ini";
  EXPECT_THROW(WriteSettingsFile(s, path), ProgramEnd);
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text, path + u"の作成に失敗しました。");
  // A failed write shows the exclamation icon, while a settings file that cannot be read shows the
  // stop icon; both end the program.
  EXPECT_EQ(fake.messages[0].icon, Icon::Exclamation);
  EXPECT_EQ(fake.messages[0].buttons, Buttons::Ok);
  EXPECT_EQ(fake.messages[0].title, u"bexTU:メッセージ");
  EXPECT_EQ(fake.endCount, 1);
  EXPECT_EQ(fake.fatalFailure, fake.messages[0].text);
}

// A temporary file left behind by an earlier run (here a folder of its name) does not block the
// write and is left alone.
TEST_F(SettingsFileTest, ALeftoverTemporaryFileDoesNotBlockTheWrite) {
  // The old contents make a write that was silently skipped visible in the comparison below.
  WriteBytes("old contents");
  // A folder cannot be opened as a file for writing, so the writer has to get by without this name
  // and must not remove what is there.
  fs::create_directory(ToFsPath(ini + u".tmp"));
  WriteSettingsFile(s, ini);
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_EQ(ReadBytes(), kBuiltInFile);
  EXPECT_TRUE(fs::is_directory(ToFsPath(ini + u".tmp")));
}

TEST_F(SettingsFileTest, WriteReplacesAnExistingFileWhole) {
  // The old file is much longer than the new one, so writing over it without cutting it off would
  // leave a tail of x.
  WriteBytes(std::string(5000, 'x'));
  WriteSettingsFile(s, ini);
  EXPECT_EQ(ReadBytes(), kBuiltInFile);
}

using SettingsFileDeathTest = SettingsFileTest;

TEST_F(SettingsFileDeathTest, AWriteBeyondTheFileSizeLimitIsReportedAndKeepsTheOldFile) {
  // The block below runs in a child process, so the size limit does not reach the other tests. Its
  // exit code tells what went wrong: 2 when the limit could not be set, 3 for a wrong message or
  // number of messages, 4 when the old file changed or a temporary one remained. std::_Exit runs
  // no destructors, so the child leaves the fixture's objects as they are.
  WriteBytes("old");
  // The child process writes under a limit far below the file's size, as the program does.
  EXPECT_EXIT(
      {
        IgnoreFileSizeSignal();
        if (!LimitFileSize(64)) std::_Exit(2);
        try {
          // The built-in file is longer than the 64 bytes allowed, so the write fails partway. The
          // old file can survive this only because the new contents do not go into it directly.
          WriteSettingsFile(s, ini);
        } catch (const ProgramEnd&) {
        }
        if (fake.messages.size() != 1 || fake.LastMessage() != ini + u"の作成に失敗しました。") {
          // Printed as UTF-8 to show in the test log which message came instead.
          std::fprintf(stderr, "message: %s\n", U16ToUtf8(fake.LastMessage()).c_str());
          std::_Exit(3);
        }
        if (ReadBytes() != "old" || fs::exists(ToFsPath(ini + u".tmp"))) std::_Exit(4);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace bextu
