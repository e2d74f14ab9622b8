// The Linux program's ways to the screen shot (the X server's shared memory,
// its connection in bands, Qt's grab) give the same pixels as the screen shows (Xvfb in the tests; a window
// of known colours on it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include "platform/qt/screen_shot.h"

namespace vz::qt {
namespace {

// Every pixel of the window has its own colour: red the column, green the
// row, blue a mix of both.
Pixel PatternAt(int x, int y) { return Pixel((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x * 7 + y * 3) & 0xFF)); }

class Pattern : public QWidget {
 public:
  Pattern() : QWidget(nullptr, Qt::FramelessWindowHint), image_(320, 240, QImage::Format_RGB32) {
    for (int y = 0; y < image_.height(); ++y)
      for (int x = 0; x < image_.width(); ++x) image_.setPixel(x, y, PatternAt(x, y));
    setGeometry(40, 30, image_.width(), image_.height());
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }

 private:
  QImage image_;
};

TEST(ScreenShot, BothWaysGiveTheScreensPixels) {
  Pattern window;
  window.show();
  for (int i = 0; i < 20; ++i) {
    QThread::msleep(10);
    QApplication::processEvents();
  }
  // A shot wider than the screen keeps its columns beyond the screen as they were.
  constexpr Pixel kUntouched = 0x123456;
  Picture withQt(1300, 300);
  withQt.Fill(kUntouched);
  GrabScreenWithQt(withQt);
  for (const bool shared : {true, false}) {
    X11ScreenReader reader(shared);
    Picture fromX11(1300, 300);
    fromX11.Fill(kUntouched);
    ASSERT_TRUE(reader.Read(fromX11, QRect(0, 0, 1280, 800))) << "Xvfb's depth 24 is 32-bit BGRX";
    EXPECT_EQ(reader.ReadShared(), shared) << "Xvfb offers shared memory";
    for (int y = 0; y < 240; y += 7)
      for (int x = 0; x < 320; x += 5) {
        ASSERT_EQ(fromX11.Row(30 + y)[40 + x], PatternAt(x, y)) << x << "," << y << " shared " << shared;
        ASSERT_EQ(withQt.Row(30 + y)[40 + x], PatternAt(x, y)) << x << "," << y;
      }
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 1300; ++x) ASSERT_EQ(fromX11.Row(y)[x], withQt.Row(y)[x]) << x << "," << y;
    EXPECT_EQ(fromX11.Row(10)[1290], kUntouched);

    // A primary screen that starts elsewhere among the display's screens
    // (here at (50, 70), and running past the root's right edge): its
    // top-left is the shot's, and columns beyond the root stay as they were.
    Picture primary(1300, 300);
    primary.Fill(kUntouched);
    ASSERT_TRUE(reader.Read(primary, QRect(50, 70, 1280, 800)));
    for (int y = 0; y < 180; y += 7)
      for (int x = 0; x < 300; x += 5)
        ASSERT_EQ(primary.Row(y)[x], PatternAt(x + 10, y + 40)) << x << "," << y;
    EXPECT_EQ(primary.Row(0)[1229], fromX11.Row(70)[1279]);
    EXPECT_EQ(primary.Row(0)[1230], kUntouched);
    Picture outside(10, 10);
    EXPECT_FALSE(reader.Read(outside, QRect(-10, 0, 1280, 800))) << "a place starting off the root";
  }

  // The shot made in shared memory is written by the server itself: the same
  // colours (the unused byte as the server keeps it: Qt draws it as 0xFF).
  X11ScreenReader reader;
  Picture shot = reader.NewShot(1280, 800);
  ASSERT_FALSE(shot.Empty()) << "Xvfb offers shared memory";
  EXPECT_TRUE(reader.NewShot(1280, 800).Empty()) << "one shot per reader";
  Picture copied(1280, 800);
  ASSERT_TRUE(reader.Read(shot, QRect(0, 0, 1280, 800)));
  ASSERT_TRUE(reader.Read(copied, QRect(0, 0, 1280, 800)));
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1280; ++x) ASSERT_EQ(shot.Row(y)[x] & 0xFFFFFFu, copied.Row(y)[x]) << x << "," << y;
  EXPECT_EQ(shot.Row(30)[40 + 3] & 0xFFFFFFu, PatternAt(3, 0));
}

// A new shot is white wherever its first read does not reach (here a screen
// that starts off the root, read by nothing), as a picture made white would be.
TEST(ScreenShot, ANewShotIsWhiteWhereItsFirstReadLeavesIt) {
  X11ScreenReader reader;
  Picture shot = reader.NewShot(64, 48);
  ASSERT_FALSE(shot.Empty());
  EXPECT_FALSE(reader.Read(shot, QRect(-10, 0, 64, 48)));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(shot.Row(y)[x], PixelOf(colors::White)) << x << "," << y;
}

}  // namespace
}  // namespace vz::qt
