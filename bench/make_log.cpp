/*
 * Writes a mailbox log article by article, so that memory holds one article at a time. Phrases and
 * body lengths come from a generator with a fixed seed, so the same article count yields the same
 * bytes, and a longer log begins with the shorter one.
 */
#include "make_log.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/cp932.h"
#include "platform/file_handle.h"
#include "platform/file_io.h"

namespace bextu::bench {
namespace {

// A small linear congruential generator: the same log on every machine.
class Random {
 public:
  // Gives 0 to bound - 1, so bound must not be 0. The multiplication wraps modulo 2^64, and the
  // shift keeps the top 31 bits, since the low bits of such a generator repeat in short cycles.
  uint32_t Next(uint32_t bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33) % bound;
  }

 private:
  uint64_t state_ = 20240601;
};

constexpr const char16_t* kPhrases[] = {
    u"今日は良い天気ですね。",
    u"先日の件について、",
    u"ご連絡ありがとうございます。",
    u"パソコン通信のログを",
    u"整理しています。",
    u"ＲＥ：会議の予定",
    u"よろしくお願いします。",
    u"ところで、",
    u"新しいモデムを買いました。",
    u"28800bpsで接続できます。",
    u"掲示板に書き込みました。",
    u"電子メールの返事を",
    u"待っています。",
    u"漢字コードはシフトJISです。",
    u"ｶﾀｶﾅも使えます。",
    u"以上、報告まで。",
    u"それでは、また。",
    u"（笑）",
};
constexpr uint32_t kPhraseCount = sizeof(kPhrases) / sizeof(kPhrases[0]);

void AddLine(std::string& out, std::u16string_view line) {
  EncodeCp932(line, out);
  out += "\r\n";
}

// One article: a From line, a few header lines, a blank line and 90 to 130 body lines of two or
// three phrases, about 6 KB, staying well within one page.
void MakeArticle(std::string& out, long n, Random& random) {
  // Article 1234 comes from user237 at minute 44; the minutes run from 10 to 59 and so need no
  // leading zero.
  std::string from = "From user" + std::to_string(n % 997) +
                     "@example.jp  Sat Jun  1 12:" + std::to_string(10 + n % 50) + ":00 1996";
  out += from + "\r\n";
  AddLine(out, u"Subject: " + std::u16string(kPhrases[random.Next(kPhraseCount)]));
  out += "Date: Sat, 1 Jun 1996 12:00:00 +0900\r\n";
  out += "Message-Id: <" + std::to_string(n) + "@example.jp>\r\n\r\n";
  int lines = 90 + static_cast<int>(random.Next(41));
  for (int i = 0; i < lines; ++i) {
    std::u16string line;
    int phrases = 2 + static_cast<int>(random.Next(2));
    for (int k = 0; k < phrases; ++k) line += kPhrases[random.Next(kPhraseCount)];
    AddLine(out, line);
  }
  out += "\r\n";
}

}  // namespace

int MakeLog(const char* path, long articles) {
  FileHandle file = OpenFile(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
  // 0 means success to the caller, so a failed open that left no errno becomes EIO.
  if (!file.IsOpen()) return errno != 0 ? errno : EIO;
  Random random;
  std::string out;
  for (long n = 0; n < articles; ++n) {
    out.clear();
    MakeArticle(out, n, random);
    if (const int error = WriteAll(file.Get(), out).Code(); error != 0) return error;
  }
  // Closing can report a write error that comes late, so its result counts too.
  return file.Close().Code();
}

}  // namespace bextu::bench
