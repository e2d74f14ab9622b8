// The view origin and the caption factor, on the design system's numbers.
#include "lens/view_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lens/magnification.h"

namespace vz {
namespace {

TEST(ViewMapping, DesignClientSizeIsIdentity) {
  for (int x : {-300, -1, 0, 1, 264, 1919, 32767, -32768}) {
    EXPECT_EQ(MapViewCoordinate(std::int16_t(x), 292, 292), x);
    EXPECT_EQ(MapViewCoordinate(std::int16_t(x), 173, 173), x);
  }
  EXPECT_EQ(ViewOrigin({264, 203}, {292, 173}), (Point{264, 203}));
}

TEST(ViewMapping, TiesGoToEven) {
  const struct {
    int position, extent, expected;
  } cases[] = {
      {73, 406, 102},     // 101.5
      {438, 691, 1036},   // 1036.5
      {-73, 406, -102},   // -101.5
      {146, 293, 146},    // 146.5 -> 146
      {-146, 293, -146},  // -146.5 -> -146
      {100, 406, 139},    // 139.04...
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapViewCoordinate(std::int16_t(c.position), c.extent, 292), c.expected)
        << c.position << " * " << c.extent << " / 292";
  }
  // The vertical mapping uses 173: 173 * 2 / 173 at a height of 346 doubles.
  EXPECT_EQ(ViewOrigin({-10, 50}, {584, 346}), (Point{-20, 100}));
}

TEST(Magnification, ShapeWidthRoundsHalvesToEven) {
  const int heights[][2] = {{200, 300}, {201, 302}, {203, 304}, {276, 414}, {335, 502},
                            {427, 640}, {567, 850}, {600, 900}, {233, 350}};
  for (const auto& h : heights) EXPECT_EQ(ShapeWidthForHeight(h[0]), h[1]) << h[0];
}

TEST(Magnification, FactorTexts) {
  const struct {
    int cw, ch;
    const char* text;
  } cases[] = {
      {292, 173, "1"},
      {406, 249, "2.00122733391401"},
      {494, 308, "3.01195660780743"},
      {568, 357, "4.0140945443028"},
      {632, 400, "5.0043550558239"},
      {691, 439, "6.00500831419748"},
      {745, 475, "7.00520627128039"},
      {796, 509, "8.0205083537889"},
      {842, 540, "9.00071264549846"},
      {892, 573, "10.1179032385779"},   // the largest height, 600
      {398, 237, "1.86724998020429"},   // a 16 x 39 frame at height 276
      {284, 161, "0.905138965872199"},  // a 16 x 39 frame at 300 x 200
  };
  for (const auto& c : cases) EXPECT_EQ(FactorText(c.cw, c.ch), c.text) << c.cw << " x " << c.ch;
  EXPECT_EQ(MagnificationCaption(292, 173), "1 倍");
}

// Actual size is where the factor reads 1: every client area whose pixels
// come within 300 of the design's, of every width the window can have.
TEST(Magnification, ActualSizeIsWhereTheFactorReadsOne) {
  for (int cw = 1; cw <= 1200; ++cw)
    for (int ch = std::max(1, (kDesignClientArea - 300) / cw); ch * cw <= kDesignClientArea + 300; ++ch)
      ASSERT_EQ(AtActualSize(cw, ch), FactorText(cw, ch) == "1") << cw << " x " << ch;
}

}  // namespace
}  // namespace vz
