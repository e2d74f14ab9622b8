// Magnification by window size: the 3:2 shape, the caption, the presets,
// actual size and the size limits.
#include "lens_fixture.h"
#include "lens/magnification.h"

namespace vz {
namespace {

using WindowSize = LensTest;

// The factor is one of area, not of side: 414 x 276 has a client area of 406 x 249, and 101094 /
// (292 x 173) = 2.00122733391401. The widths are 1.5 times the height with halves to even, so 335
// gives 502.5 and then 502.
const struct Preset {
  const char* item;
  int height, width;
  const char* caption;
} kPresets[] = {
    {"zoom2xItem", 276, 414, "2.00122733391401 倍"}, {"zoom3xItem", 335, 502, "3.01195660780743 倍"},
    {"zoom4xItem", 384, 576, "4.0140945443028 倍"},  {"zoom5xItem", 427, 640, "5.0043550558239 倍"},
    {"zoom6xItem", 466, 699, "6.00500831419748 倍"}, {"zoom7xItem", 502, 753, "7.00520627128039 倍"},
    {"zoom8xItem", 536, 804, "8.0205083537889 倍"},  {"zoom9xItem", 567, 850, "9.00071264549846 倍"},
};

TEST_F(WindowSize, StartsAtActualSize) {
  LensWindow& f = Start();
  EXPECT_EQ(f.Caption(), "1 倍");
  EXPECT_FALSE(f.actualSizeItem->Enabled);
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(260, 180, 300, 200));
}

TEST_F(WindowSize, PresetsSetTheHeightAndKeepTheCorner) {
  LensWindow& f = Start();
  f.EnterLensMode();
  f.SetBounds(100, 50, 300, 200);
  for (const Preset& p : kPresets) {
    // Set before the click that opens the menu. The handler holds p by reference, so it is
    // replaced in each round.
    desktop.onMenu = [&](SimMenu& m) { EXPECT_TRUE(m.Choose({"zoomMenu", p.item})); };
    Window().RightClick({110, 90});
    EXPECT_EQ(f.BoundsRect(), Rect::FromSize(100, 50, p.width, p.height)) << p.item;
    EXPECT_EQ(f.Caption(), p.caption) << p.item;
    EXPECT_TRUE(f.actualSizeItem->Enabled) << p.item;
    // Actual size from each preset.
    f.ShowActualSize();
    EXPECT_EQ(f.BoundsRect(), Rect::FromSize(100, 50, 300, 200));
    EXPECT_EQ(f.Caption(), "1 倍");
    EXPECT_FALSE(f.actualSizeItem->Enabled);
  }
}

TEST_F(WindowSize, TheWidthFollowsTheHeightWithHalvesToEven) {
  LensWindow& f = Start();
  const int cases[][3] = {
      // dragged width, dragged height, resulting width
      {300, 201, 302}, {300, 203, 304}, {500, 335, 502},
      {300, 427, 640}, {900, 567, 850}, {450, 200, 300},  // only the right edge dragged: snaps back
  };
  for (const auto& c : cases) {
    Window().DragTo(Rect::FromSize(260, 180, c[0], c[1]));
    EXPECT_EQ(f.Width(), c[2]) << c[1];
    EXPECT_EQ(f.Height(), c[1]);
  }
}

TEST_F(WindowSize, SizeLimitsHoldForTheUserAndTheProgram) {
  LensWindow& f = Start();
  TrackSize limits;
  f.LimitTrackSize(limits);
  EXPECT_EQ(limits.maxTrack, (Size{1200, 600}));
  EXPECT_EQ(limits.minTrack, (Size{300, 200}));
  EXPECT_EQ(limits.maxSize, (Size{1280, 800}));
  Window().DragTo(Rect::FromSize(260, 180, 1200, 900));
  // The height is cut from 900 to 600 and the width follows it to 900, so the 1200 allowed for the
  // width is not reached.
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(260, 180, 900, 600));
  EXPECT_EQ(f.Caption(), "10.1179032385779 倍");
  // A height set by the program is held to the same minimum: 150 becomes 200, and the width 300.
  f.SetHeight(150);
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(260, 180, 300, 200));
}

TEST_F(WindowSize, ActualSizeNeedsTwoResizesFromAWideWindow) {
  LensWindow& f = Start();
  f.ZoomToHeight(567);
  // The counter keeps running from earlier resizes, so only the difference tells what this call
  // caused.
  const int queries = Window().trackQueries;
  f.ShowActualSize();
  // Width 300 (snapped back to 850), then height 200 (width 300).
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(260, 180, 300, 200));
  EXPECT_GE(Window().trackQueries - queries, 3);
}

TEST_F(WindowSize, TheCaptionUsesTheUsersDecimalSeparator) {
  desktop.decimalSeparator = ",";
  LensWindow& f = StartInLensMode();
  f.ZoomToHeight(276);
  EXPECT_EQ(f.Caption(), "2,00122733391401 倍");
  f.ShowActualSize();
  // A whole factor is written without any separator.
  EXPECT_EQ(f.Caption(), "1 倍");
}

class WideFrameMagnification : public LensTest {
 protected:
  // This frame takes 16 pixels of width and 39 of height, against 8 and 27 in the design, so the
  // outer size of 300 x 200 leaves only 284 x 161 inside.
  WideFrameMagnification() : LensTest(FrameInsets{8, 31, 8, 8}) {}
};

TEST_F(WideFrameMagnification, CaptionsFollowTheClientAreaNotTheOuterSize) {
  LensWindow& f = Start();
  // 284 x 161 = 45724, over the design's 50516, is below 1 although the window has its smallest
  // size.
  EXPECT_EQ(f.Caption(), "0.905138965872199 倍");
  EXPECT_TRUE(f.actualSizeItem->Enabled);
  f.ZoomToHeight(276);
  EXPECT_EQ(f.ClientWidth(), 398);
  EXPECT_EQ(f.ClientHeight(), 237);
  EXPECT_EQ(f.Caption(), "1.86724998020429 倍");
  f.ShowActualSize();
  // The window is back at the size it started with, where the item was enabled. The command itself
  // therefore disables it, and the next resize, by a single pixel of height, enables it again.
  EXPECT_FALSE(f.actualSizeItem->Enabled);  // whatever the caption says
  Window().DragTo(Rect::FromSize(260, 180, 300, 201));
  EXPECT_TRUE(f.actualSizeItem->Enabled);
}

}  // namespace
}  // namespace vz
