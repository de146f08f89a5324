// The file watch wakes a followed document through the event loop: a line appended every 0.1 s
// shows soon after the change notice, and within the poll's second where no notice comes. These
// two tests measure real time, with generous margins.
#include "qt/file_watch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "navigation/log_following.h"
#include "paging/document.h"
#include "paging/page_store.h"
#include "platform/text.h"
#include "qt/qt_platform.h"
#include "qt/skin.h"
#include "qt_test_support.h"
#include "state/app_state.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

// The longest time from a line's append to its showing on the followed last page, for lines
// appended every 0.1 s for about 1.5 s.
qint64 LongestDelay(bool notices) {
  QTemporaryDir dir;
  EXPECT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString() + "/";
  test::WriteFile(folder + "mail.log", "From a\r\n");
  Skin skin;
  QtPlatform platform(skin);
  platform.fileWatch().setNotices(notices);
  AppState s{platform};
  SetDefaultSettings(s);
  CloseDocument(s);
  s.tempDir = Utf8ToU16(folder);
  s.docDir = Utf8ToU16(folder);
  s.docName = u"mail.log";
  EXPECT_EQ(PageLogFile(s, s.docDir, s.docName), 0);
  s.docState = DocState::Loaded;
  EXPECT_TRUE(StartFollowing(s));

  constexpr int kLines = 15;
  std::vector<qint64> appended;
  std::vector<qint64> shown;
  QElapsedTimer clock;
  clock.start();
  QTimer writer;
  QObject::connect(&writer, &QTimer::timeout, [&] {
    if (appended.size() == kLines) return;
    std::ofstream out(folder + "mail.log", std::ios::binary | std::ios::app);
    out << "line " << appended.size() << "\r\n";
    out.close();
    appended.push_back(clock.elapsed());
  });
  writer.start(100);
  test::WaitFor(
      [&] {
        const std::u16string& text = s.frmArticle.Article.Text();
        while (shown.size() < appended.size() &&
               text.find(u"line " + DecimalText(static_cast<int>(shown.size())) + u"\r\n") !=
                   std::u16string::npos) {
          shown.push_back(clock.elapsed());
        }
        return shown.size() == kLines;
      },
      6000);
  EXPECT_EQ(shown.size(), static_cast<size_t>(kLines));
  qint64 longest = 0;
  for (size_t i = 0; i < shown.size(); ++i) longest = std::max(longest, shown[i] - appended[i]);
  CloseDocument(s);
  return longest;
}

TEST(FileWatch, TheChangeNoticeShowsEachLineWithinAFifthOfASecond) {
  const qint64 longest = LongestDelay(true);
  RecordProperty("longest_ms", static_cast<int>(longest));
  EXPECT_LT(longest, 400);  // the poll alone would take up to a second
}

TEST(FileWatch, ThePollAloneShowsEachLineWithinASecond) {
  const qint64 longest = LongestDelay(false);
  RecordProperty("longest_ms", static_cast<int>(longest));
  EXPECT_LT(longest, 1600);
}

}  // namespace
}  // namespace bextu
