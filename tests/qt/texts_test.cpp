// The Qt backend is compiled with UTF-8 literals; the texts it raises must
// still be the program's Shift-JIS, with the path converted for showing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <stdexcept>

#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_text.h"

namespace vz::qt {
namespace {

TEST(BackendTexts, AFileThatCannotBeMadeIsReportedInShiftJis) {
  QtDesktop desktop;
  for (const char* path : {"/proc/vizzel.bmp", "/proc/カフェ.bmp"}) {
    try {
      desktop.CreateOutputFile(path);
      ADD_FAILURE() << path << " was made";
    } catch (const std::runtime_error& e) {
      const std::string text = e.what();
      EXPECT_EQ(text.substr(0, 5), "\xCC\xA7\xB2\xD9 ") << "ﾌｧｲﾙ in Shift-JIS";
      EXPECT_EQ(FromShiftJis(text), QString::fromUtf8("ﾌｧｲﾙ ") + QString::fromUtf8(path) +
                                        QString::fromUtf8(" を作成できません"));
    }
  }
}

// Whether a file may be changed, renamed over or removed at all (the
// immutable attribute; root only, on file systems that have it).
bool SetImmutable(const QString& path, bool on) {
  const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

// A target the new file cannot take the place of, once written (locked
// meanwhile): the
// cannot-create text, as on Windows, the old file as it was and nothing left
// beside it.
TEST(BackendTexts, ARefusedReplaceIsReportedAsAFileThatCannotBeMade) {
  QtDesktop desktop;
  const QString folder = QCoreApplication::applicationDirPath() + "/refused_replace_test";
  QDir(folder).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString target = folder + "/saved.bmp";
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  std::string reported;
  try {
    auto file = desktop.CreateOutputFile(target.toStdString());
    file->Write("BM", 2);
    // Another program locks the old file meanwhile.
    if (!SetImmutable(target, true)) {
      if (std::getenv("CI")) FAIL() << "could not make " << target.toStdString() << " immutable";
      GTEST_SKIP() << "no immutable files here";
    }
    file->Commit();
  } catch (const std::runtime_error& e) {
    reported = e.what();
  }
  SetImmutable(target, false);
  EXPECT_EQ(FromShiftJis(reported),
            QString::fromUtf8("ﾌｧｲﾙ ") + target + QString::fromUtf8(" を作成できません"));
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old"));
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"saved.bmp"});
  QDir(folder).removeRecursively();
}

}  // namespace
}  // namespace vz::qt
