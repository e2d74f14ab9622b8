// Magnification by window size: the 3:2 shape, the caption, the presets,
// actual size and the size limits.
#include "lens_fixture.h"
#include "lens/magnification.h"

namespace vz {
namespace {

using WindowSize = LensTest;

const struct Preset {
  const char* item;
  int height, width;
  const char* caption;
} kPresets[] = {
    {"N23", 276, 414, "2.00122733391401 倍"}, {"N24", 335, 502, "3.01195660780743 倍"},
    {"N25", 384, 576, "4.0140945443028 倍"},  {"N26", 427, 640, "5.0043550558239 倍"},
    {"N27", 466, 699, "6.00500831419748 倍"}, {"N28", 502, 753, "7.00520627128039 倍"},
    {"N29", 536, 804, "8.0205083537889 倍"},  {"N30", 567, 850, "9.00071264549846 倍"},
};

TEST_F(WindowSize, StartsAtActualSize) {
  TForm1& f = Start();
  EXPECT_EQ(f.Caption(), "1 倍");
  EXPECT_FALSE(f.N15->Enabled);
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(260, 180, 300, 200));
}

TEST_F(WindowSize, PresetsSetTheHeightAndKeepTheCorner) {
  TForm1& f = Start();
  f.Button1Click();
  f.SetBounds(100, 50, 300, 200);
  for (const Preset& p : kPresets) {
    desktop.onMenu = [&](SimMenu& m) { EXPECT_TRUE(m.Choose({"N22", p.item})); };
    Window().RightClick({110, 90});
    EXPECT_EQ(f.BoundsRect(), Rect::FromSize(100, 50, p.width, p.height)) << p.item;
    EXPECT_EQ(f.Caption(), p.caption) << p.item;
    EXPECT_TRUE(f.N15->Enabled) << p.item;
    // Actual size from each preset.
    f.N15Click();
    EXPECT_EQ(f.BoundsRect(), Rect::FromSize(100, 50, 300, 200));
    EXPECT_EQ(f.Caption(), "1 倍");
    EXPECT_FALSE(f.N15->Enabled);
  }
}

TEST_F(WindowSize, TheWidthFollowsTheHeightWithHalvesToEven) {
  TForm1& f = Start();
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
  TForm1& f = Start();
  TrackSize limits;
  f.LimitTrackSize(limits);
  EXPECT_EQ(limits.maxTrack, (Size{1200, 600}));
  EXPECT_EQ(limits.minTrack, (Size{300, 200}));
  EXPECT_EQ(limits.maxSize, (Size{1280, 800}));
  Window().DragTo(Rect::FromSize(260, 180, 1200, 900));
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(260, 180, 900, 600));
  EXPECT_EQ(f.Caption(), "10.1179032385779 倍");
  f.SetHeight(150);
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(260, 180, 300, 200));
}

TEST_F(WindowSize, ActualSizeNeedsTwoResizesFromAWideWindow) {
  TForm1& f = Start();
  f.N30Click();
  const int queries = Window().trackQueries;
  f.N15Click();
  // Width 300 (snapped back to 850), then height 200 (width 300).
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(260, 180, 300, 200));
  EXPECT_GE(Window().trackQueries - queries, 3);
}

TEST_F(WindowSize, TheCaptionUsesTheUsersDecimalSeparator) {
  desktop.decimalSeparator = ",";
  TForm1& f = StartInLensMode();
  f.N23Click();
  EXPECT_EQ(f.Caption(), "2,00122733391401 倍");
  f.N15Click();
  EXPECT_EQ(f.Caption(), "1 倍");
}

class WideFrameMagnification : public LensTest {
 protected:
  WideFrameMagnification() : LensTest(FrameInsets{8, 31, 8, 8}) {}
};

TEST_F(WideFrameMagnification, CaptionsFollowTheClientAreaNotTheOuterSize) {
  TForm1& f = Start();
  EXPECT_EQ(f.Caption(), "0.905138965872199 倍");
  EXPECT_TRUE(f.N15->Enabled);
  f.N23Click();
  EXPECT_EQ(f.ClientWidth(), 398);
  EXPECT_EQ(f.ClientHeight(), 237);
  EXPECT_EQ(f.Caption(), "1.86724998020429 倍");
  f.N15Click();
  EXPECT_FALSE(f.N15->Enabled);  // whatever the caption says
  Window().DragTo(Rect::FromSize(260, 180, 300, 201));
  EXPECT_TRUE(f.N15->Enabled);
}

}  // namespace
}  // namespace vz
