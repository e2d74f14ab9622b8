// The portal's request where no portal can answer: at once, not after the
// wait (a desktop session without the portal, or no session bus at all);
// and the picture an answer names, read and deleted.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include "platform/qt/portal_shot.h"

namespace vz::qt {
namespace {

TEST(PortalShotTest, NoPortalIsSaidAtOnce) {
  PortalScreenshot portal;
  QImage image;
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(PortalOutcome::NoPortal, portal.Take(QString(), image));
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_TRUE(image.isNull());
}

// The desktop of three 8K screens side by side: 398 MB as 32-bit pixels,
// past what Qt reads of a picture unless asked.
TEST(PortalShotTest, APictureOfThreeEightKScreensIsReadAndItsFileDeleted) {
  const QString path = QCoreApplication::applicationDirPath() + "/portal_three_8k.png";
  {
    QImage wide(3 * 7680, 4320, QImage::Format_RGB32);
    wide.fill(qRgb(10, 20, 30));
    wide.setPixel(3 * 7680 - 1, 4319, qRgb(200, 100, 50));
    ASSERT_TRUE(wide.save(path, "PNG", 85));  // quickly compressed
  }
  QImage image;
  EXPECT_EQ(PortalOutcome::Taken, TakePicture({{"uri", QUrl::fromLocalFile(path).toString()}}, image));
  EXPECT_EQ(image.size(), QSize(3 * 7680, 4320));
  if (!image.isNull()) {
    EXPECT_EQ(image.pixel(3 * 7680 - 1, 4319), qRgb(200, 100, 50));
  }
  EXPECT_FALSE(QFile::exists(path));
  QFile::remove(path);
}

TEST(PortalShotTest, AnAnswerNamingNoLocalPictureIsNoImage) {
  const QString notPicture = QCoreApplication::applicationDirPath() + "/portal_not_a_picture.png";
  QFile file(notPicture);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();
  const struct {
    const char* what;
    QString uri;
  } cases[] = {
      {"no uri", QString()},
      {"not a local file", "https://example.org/shot.png"},
      {"a folder", QUrl::fromLocalFile(QDir::tempPath()).toString()},
      {"not a picture", QUrl::fromLocalFile(notPicture).toString()},
  };
  for (const auto& c : cases) {
    QImage image;
    EXPECT_EQ(PortalOutcome::NoImage, TakePicture({{"uri", c.uri}}, image)) << c.what;
    EXPECT_TRUE(image.isNull()) << c.what;
  }
  EXPECT_TRUE(QDir::temp().exists()) << "a folder named is never removed";
  EXPECT_FALSE(QFile::exists(notPicture)) << "a file it named is deleted all the same";
  QFile::remove(notPicture);
}

}  // namespace
}  // namespace vz::qt
