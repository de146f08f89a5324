// The journal's records: what is written is read back, and a file cut or damaged anywhere gives
// the records before the first one it touches, never more and never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paging/journal_format.h"

namespace bextu {
namespace {

JournalBase SampleBase() {
  JournalBase base;
  base.path = u"/home/u/logs/\xDC83\xDC8D.log";  // a name's bytes that are not UTF-8
  base.size = 1234;
  base.digest = 0x0123456789ABCDEFull;
  base.modifiedNs = 1700000000123456789;
  base.encoding = TextEncoding::Utf8;
  base.byteOrderMark = true;
  base.net = 2;
  base.netName = u"UNIX-MAIL";
  base.separators = {u"From ", u"", u"^--", u"", u"x"};
  base.pageCount = 3;
  return base;
}

std::vector<JournalStep> SampleSteps() {
  std::vector<JournalStep> steps(7);
  steps[0] = {JournalOp::Store, 1, ClipMark::Clipped, 14, std::string("From 2\r\nb\xFF\r\n"), {}};
  steps[1] = {JournalOp::Commit, -1, ClipMark::None, 0, std::string(), {}};
  steps[2] = {JournalOp::Remove, 2, ClipMark::None, 0, {}, {}};
  steps[3] = {JournalOp::Clip, 0, ClipMark::Found, 0, {}, {}};
  steps[4] = {JournalOp::Box, 0, ClipMark::None, 0, {}, u"typed \u65E5\u672C\r\n"};
  steps[5] = {JournalOp::Box, -1, ClipMark::None, 0, {}, {}};
  steps[6] = {JournalOp::Follow, 0, ClipMark::None, 0, {}, {}, 5000000000, 5000000123};
  return steps;
}

// A journal of the sample and where each record ends.
struct Sample {
  std::string bytes;
  std::vector<size_t> ends;  // ends[0]: the base's; ends[k]: step k's
};

Sample MakeSample() {
  Sample sample;
  sample.bytes = std::string(kJournalMagic) + EncodeJournalBase(SampleBase());
  sample.ends.push_back(sample.bytes.size());
  for (const JournalStep& step : SampleSteps()) {
    sample.bytes += EncodeJournalStep(step);
    sample.ends.push_back(sample.bytes.size());
  }
  return sample;
}

// The steps of the sample's whole records within its first `size` bytes.
std::vector<JournalStep> StepsWithin(const Sample& sample, size_t size) {
  const std::vector<JournalStep> all = SampleSteps();
  std::vector<JournalStep> steps;
  for (size_t k = 1; k < sample.ends.size(); ++k) {
    if (sample.ends[k] <= size) steps.push_back(all[k - 1]);
  }
  return steps;
}

TEST(JournalFormatTest, ReadsBackWhatItWrote) {
  const Sample sample = MakeSample();
  JournalSaved saved{u"/home/u/logs/a.log", 99, 42};
  const JournalContents contents = ParseJournal(sample.bytes + EncodeJournalSaved(saved));
  ASSERT_TRUE(contents.base);
  EXPECT_EQ(*contents.base, SampleBase());
  EXPECT_EQ(contents.steps, SampleSteps());
  EXPECT_EQ(contents.saved, saved);
}

// The records' bytes are the file format: each is its payload behind the payload's length and
// checksum, the numbers little-endian, a page's bytes and a box's units as they stand.
TEST(JournalFormatTest, ARecordIsItsFramedPayloadByteForByte) {
  using namespace std::string_literals;
  const std::string page(70000, '\x82');  // long enough to outgrow any small buffer
  struct Case {
    JournalStep step;
    std::string payload;
  };
  const Case cases[] = {
      {{JournalOp::Store, 0x0102, ClipMark::Found, 0x0304, page, {}},
       "\x02\x02\x01\x02\x00\x04\x03\x70\x11\x01\x00"s + page},
      {{JournalOp::Commit, -1, ClipMark::None, 0, {}, {}}, "\x03\xFF\xFF\0\0\0\0\0\0\0\0"s},
      {{JournalOp::Box, 3, ClipMark::None, 0, {}, u"a\u65E5"},
       "\x06\x03\x00\x02\0\0\0a\0\xE5\x65"s},
      {{JournalOp::Follow, 0, ClipMark::None, 0, {}, {}, 1, 0x0100000002},
       "\x08\0\0\x01\0\0\0\0\0\0\0\x02\0\0\0\x01\0\0\0"s},
  };
  for (const Case& c : cases) {
    const std::string record = EncodeJournalStep(c.step);
    ASSERT_EQ(record.size(), 8 + c.payload.size());
    EXPECT_EQ(record.substr(8), c.payload);
    EXPECT_EQ(record, FrameJournalPayload(c.payload));
    const uint32_t length =
        static_cast<unsigned char>(record[0]) | static_cast<unsigned char>(record[1]) << 8 |
        static_cast<unsigned char>(record[2]) << 16 | static_cast<unsigned char>(record[3]) << 24;
    EXPECT_EQ(length, c.payload.size());
  }
  JournalSaved saved{u"x", 2, 3};
  EXPECT_EQ(EncodeJournalSaved(saved),
            FrameJournalPayload("\x07\x01\0\0\0x\0\x02\0\0\0\0\0\0\0\x03\0\0\0\0\0\0\0"s));
}

TEST(JournalFormatTest, ASavedBaseKeepsItsPages) {
  JournalBase base = SampleBase();
  base.size = 3 + 10 + 0 + 7;
  base.pages = {{10, 4, ClipMark::Clipped}, {0, 0, ClipMark::None}, {7, 7, ClipMark::Found}};
  const JournalContents contents =
      ParseJournal(std::string(kJournalMagic) + EncodeJournalBase(base));
  ASSERT_TRUE(contents.base);
  EXPECT_EQ(contents.base->pages, base.pages);
  // Pages that do not add up to the file's size make no base.
  base.size += 1;
  EXPECT_FALSE(ParseJournal(std::string(kJournalMagic) + EncodeJournalBase(base)).base);
}

TEST(JournalFormatTest, AStepAfterTheSaveMarkerClearsIt) {
  const Sample sample = MakeSample();
  const std::string marked = sample.bytes + EncodeJournalSaved({u"/a", 1, 2});
  const JournalContents contents = ParseJournal(marked + EncodeJournalStep(SampleSteps()[2]));
  EXPECT_FALSE(contents.saved);
  EXPECT_EQ(contents.steps.size(), SampleSteps().size() + 1);
}

TEST(JournalFormatTest, ACutFileKeepsEveryWholeRecordBeforeTheCut) {
  const Sample sample = MakeSample();
  for (size_t size = 0; size <= sample.bytes.size(); ++size) {
    SCOPED_TRACE(size);
    const JournalContents contents = ParseJournal(std::string_view(sample.bytes).substr(0, size));
    EXPECT_EQ(contents.base.has_value(), size >= sample.ends[0]);
    EXPECT_EQ(contents.steps, StepsWithin(sample, size));
    size_t whole = size >= kJournalMagic.size() ? kJournalMagic.size() : 0;
    for (const size_t end : sample.ends) whole = end <= size ? end : whole;
    EXPECT_EQ(contents.wholeBytes, whole);
  }
}

TEST(JournalFormatTest, ADamagedByteCutsTheFileAtItsRecord) {
  const Sample sample = MakeSample();
  for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
    for (size_t at = 0; at < sample.bytes.size(); ++at) {
      SCOPED_TRACE(testing::Message() << at << " ^ " << int{flip});
      std::string damaged = sample.bytes;
      damaged[at] = static_cast<char>(damaged[at] ^ flip);
      const JournalContents contents = ParseJournal(damaged);
      // The records that end before the damaged byte stay; the one holding it goes, and all after.
      size_t start = kJournalMagic.size();
      for (const size_t end : sample.ends) start = end <= at ? end : start;
      EXPECT_EQ(contents.base.has_value(), at >= sample.ends[0]);
      EXPECT_EQ(contents.steps, StepsWithin(sample, start));
    }
  }
}

TEST(JournalFormatTest, RecordsOutOfOrderOrRangeEndTheJournal) {
  const std::string head = std::string(kJournalMagic) + EncodeJournalBase(SampleBase());
  const JournalStep store = SampleSteps()[0];
  JournalStep far = store;
  far.position = 5000;
  JournalStep under = SampleSteps()[2];
  under.position = -1;  // only a commit inserts before the first page
  struct Case {
    const char* what;
    std::string bytes;
    size_t steps;
  } cases[] = {
      {"a step before any base", std::string(kJournalMagic) + EncodeJournalStep(store), 0},
      {"a second base without a save", head + EncodeJournalBase(SampleBase()), 0},
      {"a position past the pages", head + EncodeJournalStep(far) + EncodeJournalStep(store), 0},
      {"a removal before the first page",
       head + EncodeJournalStep(store) + EncodeJournalStep(under), 1},
      {"no header", EncodeJournalBase(SampleBase()) + EncodeJournalStep(store), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseJournal(c.bytes).steps.size(), c.steps);
  }
}

}  // namespace
}  // namespace bextu
