#include "paging/log_lines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "platform/text.h"
#include "support/split_log.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

constexpr size_t kBlock = 1 << 20;  // the reader's read block

// A line as the reader gave it, and whether TakeLine handed it over.
struct ReadLine {
  std::string bytes;
  bool taken;
};

bool operator==(const ReadLine& a, const ReadLine& b) {
  return a.bytes == b.bytes && a.taken == b.taken;
}

void PrintTo(const ReadLine& l, std::ostream* os) {
  *os << "{" << l.bytes.size() << " bytes \"" << l.bytes.substr(0, 12) << "\", "
      << (l.taken ? "taken" : "copied") << "}";
}

class LogLinesTest : public ::testing::Test {
 protected:
  // Reads the file of `bytes` line by line, on threads or not as `threads` says, asking TakeLine
  // for every line.
  std::vector<ReadLine> ReadAll(const std::string& bytes, ReadThreads threads) {
    temp.Write("log", bytes);
    return ReadFile(temp.path() / "log", DecodeLogBlock, threads);
  }

  // Reads the file at `path` line by line with a reader that decodes with `decode`, asking
  // TakeLine for every line.
  std::vector<ReadLine> ReadFile(const std::filesystem::path& path,
                                 LogLineReader::Decoder decode = DecodeLogBlock,
                                 ReadThreads threads = ReadThreads::Always) {
    LogLineReader reader(std::move(decode), threads);
    EXPECT_EQ(reader.Open(path).Code(), 0);
    std::vector<ReadLine> lines;
    std::u16string_view line;
    std::string_view lineBytes;
    std::string takenBytes = "old page";
    while (reader.Next(line, lineBytes)) {
      const std::u16string text(line);
      const std::string copy(lineBytes);
      const char* whereBytes = lineBytes.data();
      size_t units = 0;
      const bool taken = reader.TakeLine(takenBytes, units);
      const std::u16string whole = DecodeCp932(copy);
      if (taken) {
        EXPECT_EQ(takenBytes, copy);
        // The line's own buffer, not a copy, with room for the line end the pager adds.
        EXPECT_EQ(takenBytes.data(), whereBytes);
        EXPECT_GE(takenBytes.capacity(), takenBytes.size() + 2);
        // Its text is its head, its length the whole line's.
        EXPECT_EQ(units, whole.size());
        EXPECT_EQ(text, whole.substr(0, kLongLineHead));
      } else {
        EXPECT_EQ(text, whole);
      }
      lines.push_back({copy, taken});
    }
    EXPECT_EQ(reader.Error(), 0);
    return lines;
  }

  // Reads the file of `bytes` line by line, on threads or not as `threads` says: for each line,
  // whether the reader called it the file's last.
  std::vector<bool> LastLineFlags(const std::string& bytes, ReadThreads threads) {
    temp.Write("log", bytes);
    LogLineReader reader(DecodeLogBlock, threads);
    EXPECT_EQ(reader.Open(temp.path() / "log").Code(), 0);
    std::vector<bool> flags;
    std::u16string_view line;
    std::string_view lineBytes;
    while (reader.Next(line, lineBytes)) flags.push_back(reader.LastLine());
    EXPECT_EQ(reader.Error(), 0);
    return flags;
  }

  TempDir temp;
};

// The lines of `log` as the reader should give them; a line of a block's length or more is
// handed over.
std::vector<ReadLine> SplitLines(const std::string& log) {
  std::vector<ReadLine> lines;
  for (LogLine<char>& line : SplitLog(std::string_view(log))) {
    const bool taken = line.text.size() >= kBlock;
    lines.push_back({std::move(line.text), taken});
  }
  return lines;
}

// `count` copies of `piece`.
std::string Repeat(const std::string& piece, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// The two ways of reading, with their names for a trace.
struct Way {
  const char* name;
  ReadThreads threads;
};
constexpr Way kWays[] = {{"read ahead on threads", ReadThreads::Always},
                         {"read on the caller's thread", ReadThreads::None}};

// Lines of random lengths and line ends, Japanese and ASCII, a few longer than a block.
std::string MixedLog() {
  std::mt19937 random(7);
  const std::string ends[] = {"\r\n", "\r", "\n"};
  std::string log;
  while (log.size() < 5 * kBlock) {
    const size_t length = random() % 50 == 0 ? kBlock + random() % 5000 : random() % 300;
    for (size_t i = 0; i < length; ++i) log += random() % 3 == 0 ? "\x82\xa0" : "a";
    log += ends[random() % 3];
  }
  return log;
}

// A log of many short lines, `size` bytes at least.
std::string ShortLines(size_t size) {
  std::string log;
  for (int i = 0; log.size() < size; ++i) log += "line " + std::to_string(i) + "\r\n";
  return log;
}

TEST_F(LogLinesTest, ALineLongerThanABlockIsHandedOverWholeAndTheRestFollows) {
  const std::string big(kBlock + 10, 'x');
  const std::string kana = "\x82\xa0";
  std::string kanaLine;
  while (kanaLine.size() <= kBlock) kanaLine += kana;
  struct Case {
    const char* name;
    std::string log;
    std::vector<ReadLine> lines;
  };
  const Case cases[] = {
      {"short lines only", "a\r\nb\nc", {{"a", false}, {"b", false}, {"c", false}}},
      {"long lines between short ones",
       "a\r\n" + big + "\r\nb\r\n" + big + "\r\n",
       {{"a", false}, {big, true}, {"b", false}, {big, true}}},
      {"a line just shorter than a block",
       std::string(kBlock - 3, 'y') + "\r\n" + big + "\r\nz\n",
       {{std::string(kBlock - 3, 'y'), false}, {big, true}, {"z", false}}},
      {"long line at the end without line end", "a\r\n" + big, {{"a", false}, {big, true}}},
      {"two long lines in a row",
       big + "\r" + kana + big + "\n\n",
       {{big, true}, {kana + big, true}, {"", false}}},
      {"long line of double-byte characters", kanaLine + "\r\n", {{kanaLine, true}}},
  };
  for (const Way way : kWays) {
    SCOPED_TRACE(way.name);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(ReadAll(c.log, way.threads), c.lines);
    }
  }
}

TEST_F(LogLinesTest, LinesCutAcrossReadsAndBlocksAreTheLogsLines) {
  const std::string big(kBlock + 10, 'x');
  const std::string x4k(4094, 'x');  // lines of 4 KiB with their line end
  struct Case {
    const char* name;
    std::string log;
  };
  const Case cases[] = {
      // Any read size of a power of two from 4 KiB on ends between the two.
      {"CR LF astride every 4 KiB boundary", "a" + Repeat(x4k + "\r\n", 1200)},
      {"a lone CR before every 4 KiB boundary", Repeat(x4k + "x\r", 1200) + "end"},
      {"LF and CR astride every 4 KiB boundary", "a" + Repeat(x4k + "\n\r", 1200)},
      {"a long line ended by CR LF, short lines after", big + "\r\nb\r\nc"},
      {"long lines ended by CR LF in a row", big + "\r\n" + big + "\r\n" + big},
      {"lines of a block and one less",
       std::string(kBlock, 'y') + "\n" + std::string(kBlock - 1, 'z') + "\r\n" + "w"},
      {"a log that ends in CR", "a\r\n" + big + "\r"},
      {"mixed lengths and line ends", MixedLog()},
  };
  for (const Way way : kWays) {
    SCOPED_TRACE(way.name);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(ReadAll(c.log, way.threads), SplitLines(c.log));
    }
  }
}

// For a log of `count` lines: only the last is the last.
std::vector<bool> OnlyTheLast(size_t count) {
  std::vector<bool> flags(count, false);
  if (count > 0) flags.back() = true;
  return flags;
}

TEST_F(LogLinesTest, TheLastLineIsKnownWhateverEndsTheLog) {
  const std::string big(kBlock + 10, 'x');
  std::string kanaLine;
  while (kanaLine.size() <= kBlock) kanaLine += "\x82\xa0";
  struct Body {
    const char* name;
    std::string bytes;
  };
  const Body bodies[] = {
      {"short lines", "a\r\nb\nlast"},
      {"a long line after a short one", "a\r\n" + big},
      {"a long line of double-byte characters", "a\n" + kanaLine},
      {"a long line alone", big},
  };
  for (const Way way : kWays) {
    SCOPED_TRACE(way.name);
    for (const Body& body : bodies) {
      SCOPED_TRACE(body.name);
      for (const char* end : {"", "\r", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        const std::string log = body.bytes + end;
        EXPECT_EQ(LastLineFlags(log, way.threads), OnlyTheLast(SplitLines(log).size()));
      }
    }
  }
}

TEST_F(LogLinesTest, TheLastLineIsKnownWhenItsCrLfIsAstrideARead) {
  // Reads of a power of two from 4 KiB on end at a multiple of 4 KiB: one of these logs has its
  // CR at the end of each of the first reads, and the LF left alone for the next.
  for (const Way way : kWays) {
    SCOPED_TRACE(way.name);
    for (size_t size = 4096; size <= (size_t{512} << 10); size += 4096) {
      SCOPED_TRACE(size);
      const std::string log = "a\r\n" + std::string(size - 4, 'y') + "\r\n";
      EXPECT_EQ(LastLineFlags(log, way.threads), OnlyTheLast(2));
    }
  }
}

TEST_F(LogLinesTest, AReaderDroppedBeforeTheEndStopsItsReadingAhead) {
  const std::string log = ShortLines(2 * kBlock) + std::string(2 * kBlock, 'x') + "\r\n";
  temp.Write("log", log);
  const std::vector<ReadLine> lines = SplitLines(log);
  // After how many lines the reader goes: at once, within the first block, just before the
  // long line (which waits to be read until the lines before it are taken), at its end.
  for (const Way way : kWays) {
    SCOPED_TRACE(way.name);
    for (size_t taken : {size_t{0}, size_t{1}, lines.size() - 1, lines.size()}) {
      SCOPED_TRACE(taken);
      LogLineReader reader(DecodeLogBlock, way.threads);
      ASSERT_EQ(reader.Open(temp.path() / "log").Code(), 0);
      std::u16string_view line;
      std::string_view bytes;
      for (size_t i = 0; i < taken; ++i) {
        ASSERT_TRUE(reader.Next(line, bytes));
        ASSERT_EQ(bytes, lines[i].bytes);
      }
    }
  }
}

TEST_F(LogLinesTest, BlocksDecodedOutOfOrderAreGivenInTheFilesOrder) {
  static_assert(LogLineReader::kDecoders >= 2);
  const std::string log = ShortLines(4 * kBlock);
  temp.Write("log", log);
  // The first block waits until a later one is decoded.
  std::mutex mutex;
  std::condition_variable changed;
  bool laterDone = false;
  bool outOfOrder = false;
  const auto decode = [&](LogBlock& block) {
    if (block.bytes.compare(0, 7, "line 0\r") == 0) {
      std::unique_lock lock(mutex);
      outOfOrder = changed.wait_for(lock, std::chrono::seconds(20), [&] { return laterDone; });
    }
    DecodeLogBlock(block);
    std::lock_guard lock(mutex);
    laterDone = true;
    changed.notify_all();
  };
  EXPECT_EQ(ReadFile(temp.path() / "log", decode), SplitLines(log));
  EXPECT_TRUE(outOfOrder);
}

TEST_F(LogLinesTest, AFailedDecodingIsThrownAfterTheLinesBeforeItsBlock) {
  const std::string log = ShortLines(2 * kBlock) + "FAIL\r\n" + ShortLines(2 * kBlock);
  temp.Write("log", log);
  const std::vector<ReadLine> lines = SplitLines(log);
  for (const Way way : kWays) {
    SCOPED_TRACE(way.name);
    std::mutex mutex;
    std::string failedStart;  // the first line of the block that failed
    const auto decode = [&](LogBlock& block) {
      const std::string_view bytes(block.bytes.data(), block.byteCount);
      if (bytes.find("FAIL") != std::string_view::npos) {
        std::lock_guard lock(mutex);
        failedStart = bytes.substr(0, bytes.find('\r'));
        throw std::runtime_error("decoding failed");
      }
      DecodeLogBlock(block);
    };
    LogLineReader reader(decode, way.threads);
    ASSERT_EQ(reader.Open(temp.path() / "log").Code(), 0);
    std::u16string_view line;
    std::string_view bytes;
    size_t count = 0;
    try {
      while (reader.Next(line, bytes)) {
        ASSERT_LT(count, lines.size());
        ASSERT_EQ(bytes, lines[count].bytes);
        ++count;
      }
      FAIL() << "no exception after " << count << " lines";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "decoding failed");
    }
    // Every line before the failed block was given, none of it or after it.
    ASSERT_GT(count, 0u);
    ASSERT_LT(count, lines.size());
    std::lock_guard lock(mutex);
    EXPECT_EQ(lines[count].bytes, failedStart);
    EXPECT_FALSE(reader.Next(line, bytes));
  }
}

// The decoding threads that ran a decode, and those of them that have ended: each notes both
// through an object of its own that lives as long as the thread.
std::atomic<int> decodingThreadsStarted{0};
std::atomic<int> decodingThreadsEnded{0};
struct DecodingThreadNote {
  DecodingThreadNote() { ++decodingThreadsStarted; }
  ~DecodingThreadNote() { ++decodingThreadsEnded; }
};

TEST_F(LogLinesTest, AReaderDroppedWhileItsBlocksAreDecodedStopsItsThreads) {
  const std::string log = ShortLines(4 * kBlock);
  temp.Write("log", log);
  struct Case {
    const char* name;
    bool fails;
  };
  for (const Case c : {Case{"slow decoding", false}, Case{"failing decoding", true}}) {
    SCOPED_TRACE(c.name);
    for (size_t taken : {size_t{0}, size_t{1}}) {
      SCOPED_TRACE(taken);
      decodingThreadsStarted = 0;
      decodingThreadsEnded = 0;
      // Every block but the first waits at the gate, so that both decoding threads hold one when
      // the reader is dropped.
      std::promise<void> open;
      const std::shared_future<void> gate = open.get_future().share();
      std::atomic<int> atGate{0};
      const auto decode = [&](LogBlock& block) {
        thread_local DecodingThreadNote note;
        if (block.bytes.compare(0, 7, "line 0\r") != 0) {
          ++atGate;
          atGate.notify_all();
          gate.wait();
          if (c.fails) throw std::runtime_error("decoding failed");
        }
        DecodeLogBlock(block);
      };
      {
        LogLineReader reader(decode, ReadThreads::Always);
        // The gate opens just before the reader is dropped, however this scope is left.
        const struct OpenAtEnd {
          std::promise<void>& open;
          ~OpenAtEnd() { open.set_value(); }
        } openAtEnd{open};
        ASSERT_EQ(reader.Open(temp.path() / "log").Code(), 0);
        std::u16string_view line;
        std::string_view bytes;
        for (size_t i = 0; i < taken; ++i) {
          ASSERT_TRUE(reader.Next(line, bytes));
          ASSERT_EQ(bytes, "line 0");
        }
        for (int at = atGate; at < static_cast<int>(LogLineReader::kDecoders); at = atGate) {
          atGate.wait(at);
        }
      }
      EXPECT_EQ(decodingThreadsStarted, static_cast<int>(LogLineReader::kDecoders));
      EXPECT_EQ(decodingThreadsEnded, decodingThreadsStarted);
    }
  }
}

TEST_F(LogLinesTest, ALogCutShortWhileReadGivesTheLinesBeforeTheCutAndFails) {
  const std::string log = ShortLines(4 * kBlock);
  const std::vector<ReadLine> lines = SplitLines(log);
  for (const Way way : kWays) {
    SCOPED_TRACE(way.name);
    temp.Write("log", log);
    LogLineReader reader(DecodeLogBlock, way.threads);
    ASSERT_EQ(reader.Open(temp.path() / "log").Code(), 0);
    std::u16string_view line;
    std::string_view bytes;
    ASSERT_TRUE(reader.Next(line, bytes));
    std::filesystem::resize_file(temp.path() / "log", 0);
    size_t count = 1;
    while (reader.Next(line, bytes)) {
      ASSERT_LT(count, lines.size());
      ASSERT_EQ(bytes, lines[count].bytes);
      ++count;
    }
    EXPECT_LT(count, lines.size());
    EXPECT_EQ(reader.Error(), kLogChanged);
    EXPECT_FALSE(reader.Next(line, bytes));
  }
}

TEST_F(LogLinesTest, ASmallLogIsReadOnTheCallersThreadAlone) {
  temp.Write("log", ShortLines(kThreadedBytes / 2));
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id other;  // a thread that decoded a block, if any but the caller
  const auto decode = [&](LogBlock& block) {
    if (std::this_thread::get_id() != caller) other = std::this_thread::get_id();
    DecodeLogBlock(block);
  };
  for (const ReadThreads threads : {ReadThreads::BySize, ReadThreads::None}) {
    ReadFile(temp.path() / "log", decode, threads);
    EXPECT_EQ(other, std::thread::id());
  }
}

}  // namespace
}  // namespace bextu
