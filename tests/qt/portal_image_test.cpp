// The primary screen's part of a portal's shot of the whole desktop, at the
// layout's scale and larger.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/qt/portal_image.h"

namespace vz::qt {
namespace {

// Layout pixel (x, y) has colour x * 256 + y; at `scale` times the layout
// each image pixel has the colour of the layout pixel under its centre, as a
// desktop renders a scaled output.
QImage LayoutImage(int width, int height, double scale) {
  QImage image(int(width * scale), int(height * scale), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, 0xFF000000u | (int((x + 0.5) / scale) << 8) | int((y + 0.5) / scale));
  return image;
}

TEST(PortalImageTest, TakesEachPixelUnderItsCentreAtAnyScale) {
  // The primary screen at (40, 10) of an 80 x 30 layout beginning at (-20, 0).
  const QRect layout(-20, 0, 80, 30), primary(20, 10, 40, 20);
  for (double scale : {1.0, 2.0, 1.5, 1.25}) {
    SCOPED_TRACE(scale);
    Picture shot(40, 20);
    ASSERT_TRUE(SampleLayout(LayoutImage(80, 30, scale), layout, primary, shot));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_EQ(Pixel((40 + x) << 8 | (10 + y)), shot.At(x, y)) << x << "," << y;
  }
}

TEST(PortalImageTest, FillsOnlyWhatFitsAndRefusesAnotherShape) {
  const QRect layout(0, 0, 16, 8);
  Picture small(4, 3);
  small.Fill(0xFFFFFF);
  ASSERT_TRUE(SampleLayout(LayoutImage(16, 8, 2), layout, QRect(14, 6, 8, 8), small));
  EXPECT_EQ(Pixel(14 << 8 | 6), small.At(0, 0));
  EXPECT_EQ(Pixel(15 << 8 | 7), small.At(1, 1));
  EXPECT_EQ(Pixel(0xFFFFFF), small.At(2, 0)) << "beyond the layout: as it was";
  EXPECT_EQ(Pixel(0xFFFFFF), small.At(0, 2));

  Picture untouched(4, 3);
  untouched.Fill(0x123456);
  for (const QImage& wrong : {QImage(), LayoutImage(16, 12, 1), LayoutImage(8, 4, 1), LayoutImage(32, 8, 1)})
    EXPECT_FALSE(SampleLayout(wrong, layout, QRect(0, 0, 4, 3), untouched));
  EXPECT_EQ(Pixel(0x123456), untouched.At(0, 0));
  // A layout that holds no part of the primary screen (a cast of the
  // monitor beside it): nothing to fill, and said so.
  EXPECT_FALSE(SampleLayout(LayoutImage(16, 8, 1), QRect(-16, 0, 16, 8), QRect(0, 0, 4, 3), untouched));
  EXPECT_EQ(Pixel(0x123456), untouched.At(0, 0));
}

}  // namespace
}  // namespace vz::qt
