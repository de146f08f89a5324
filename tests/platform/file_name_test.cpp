// File names are bytes: a path read from the system and handed back names the same file, and a
// name that is not UTF-8 reads as CP932.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/text.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

// ログ.log in Shift-JIS: 83 8D 83 4F; the trail byte 0x4F is ASCII's "O".
constexpr std::string_view kSjisLog = "\x83\x8d\x83\x4f.log";

TEST(FileNameTest, EveryPathKeepsItsBytesThereAndBack) {
  const std::string cases[] = {
      "/tmp/a.log",
      "/home/\xe3\x83\xa6\xe3\x83\xbc\xe3\x82\xb6/0601.log",  // UTF-8 ユーザ
      "/tmp/" + std::string(kSjisLog),
      "/home/\xe3\x83\xa6/\x83\x8d\x83\x4f/" + std::string(kSjisLog),  // UTF-8 above Shift-JIS
      "\xb1\xb2\xb3.txt",                                              // half-width katakana
      "/tmp/\xff\xfe\x80\x81",                                         // not text at all
      "/tmp/\x81",                                                     // a lead byte at the end
      "relative/\xe3\x83\xa6\xef\xbf\xbd.log",                         // UTF-8 with U+FFFD
      "//double//slash/",
  };
  for (const std::string& bytes : cases) {
    EXPECT_EQ(ToFsPath(FromFsBytes(bytes)).native(), bytes) << bytes;
  }
}

TEST(FileNameTest, UTF8NamesAreTheirTextAndOthersShowAsCp932) {
  EXPECT_EQ(FromFsBytes("/home/\xe3\x83\xa6.log"), u"/home/ユ.log");
  const std::u16string sjis = FromFsBytes("/home/\xe3\x83\xa6/" + std::string(kSjisLog));
  EXPECT_TRUE(sjis.starts_with(u"/home/ユ/"));
  EXPECT_TRUE(sjis.ends_with(u".log"));  // the extension stays ASCII, for the backup name
  EXPECT_EQ(DisplayText(sjis), u"/home/ユ/ログ.log");
  EXPECT_EQ(DisplayText(FromFsBytes("\xb1\xb2\xb3.txt")), u"ｱｲｳ.txt");
  EXPECT_EQ(DisplayText(u"bexTU:UNIX-MAIL [0601.log]"), u"bexTU:UNIX-MAIL [0601.log]");
  // A name made from one (its backup) keeps the name's bytes.
  std::u16string backup = sjis.substr(0, sjis.size() - 3) + u"BAK";
  EXPECT_EQ(ToFsPath(backup).native(), "/home/\xe3\x83\xa6/\x83\x8d\x83\x4f.BAK");
}

TEST(FileNameTest, AFileWithAShiftJisNameOpensUnderItsOwnBytes) {
  TempDir dir;
  dir.Write(std::string(kSjisLog), "From a\r\n");
  ASSERT_TRUE(std::filesystem::exists(dir.path() / std::string(kSjisLog)));
  const std::u16string read = FromFsPath(dir.path() / std::string(kSjisLog));
  EXPECT_EQ(ReadFileBytes(ToFsPath(read)), "From a\r\n");
  EXPECT_EQ(DisplayText(read), dir.folder() + u"ログ.log");
}

}  // namespace
}  // namespace bextu
