// View effects: inversion, mirroring and the colour films.
#include "lens_fixture.h"

namespace vz {
namespace {

constexpr Pixel kBlackPixel = 0, kWhitePixel = 0xFFFFFF;
Pixel Inverse(Pixel p) { return ~p & 0xFFFFFF; }

class ViewEffects : public LensTest {
 protected:
  // In lens mode, with the client area at (304, 273).
  LensWindow& StartInLensMode() {
    LensWindow& f = LensTest::StartInLensMode();
    Window().DragTo(Rect::FromSize(300, 250, 300, 200));
    return f;
  }
  // The shot pixel a view pixel shows at the design size.
  Pixel Shown(int x, int y) { return ScreenPixel(State().viewLeft + x, State().viewTop + y); }
};

TEST_F(ViewEffects, FilmAtTheDesignSizeOutlinesAndFiltersInsideTheViewArea) {
  LensWindow& f = StartInLensMode();
  f.ChooseYellowFilm();  // yellow
  EXPECT_TRUE(State().filmOn);
  EXPECT_EQ(f.backgroundPanel.Color(), colors::Yellow);
  EXPECT_EQ(f.BoundsRect().left, 301);  // nudged right, rendered with the film
  const Picture& v = f.View();
  for (int y : {1, 50, 170}) {
    EXPECT_EQ(v.At(1, y), kBlackPixel);
    EXPECT_EQ(v.At(289, y), kBlackPixel);
  }
  for (int x : {1, 100, 289}) {
    EXPECT_EQ(v.At(x, 1), kBlackPixel);
    EXPECT_EQ(v.At(x, 170), kBlackPixel);
  }
  EXPECT_EQ(v.At(0, 0), Shown(0, 0));  // column 0 and row 0 untouched
  EXPECT_EQ(v.At(0, 90), Shown(0, 90));
  EXPECT_EQ(v.At(140, 0), Shown(140, 0));
  EXPECT_EQ(v.At(2, 2), Shown(2, 2) & PixelOf(colors::Yellow));  // blue cleared
  EXPECT_EQ(v.At(288, 169), Shown(288, 169) & PixelOf(colors::Yellow));
}

TEST_F(ViewEffects, EachFilmColourKeepsItsChannels) {
  LensWindow& f = StartInLensMode();
  const struct {
    void (LensWindow::*command)();
    ColorRef color;
  } films[] = {{&LensWindow::ChooseYellowFilm, colors::Yellow},
               {&LensWindow::ChooseAquaFilm, colors::Aqua},
               {&LensWindow::ChooseLimeFilm, colors::Lime},
               {&LensWindow::ChooseFuchsiaFilm, colors::Fuchsia}};
  for (const auto& film : films) {
    (f.*film.command)();
    EXPECT_EQ(State().filmColor, film.color);
    EXPECT_EQ(f.backgroundPanel.Color(), film.color);
    EXPECT_EQ(f.View().At(100, 100), Shown(100, 100) & PixelOf(film.color));
  }
  f.RemoveFilm();
  EXPECT_FALSE(State().filmOn);
  EXPECT_EQ(State().filmColor, colors::Fuchsia);  // kept
  EXPECT_EQ(f.backgroundPanel.Color(), colors::Aqua);
  EXPECT_EQ(f.View().At(1, 1), Shown(1, 1));
}

TEST_F(ViewEffects, FilmOnALargerWindowDrawsOnlyTheLeftAndTopOutline) {
  LensWindow& f = StartInLensMode();
  f.ZoomToHeight(276);
  f.ChooseAquaFilm();  // aqua, then the nudge renders at 406 x 249
  const Picture& v = f.View();
  EXPECT_EQ(v.At(1, 100), kBlackPixel);
  EXPECT_EQ(v.At(100, 1), kBlackPixel);
  EXPECT_EQ(v.At(289, 170), Shown(289, 170) & PixelOf(colors::Aqua));
  EXPECT_EQ(v.At(0, 0), Shown(0, 0));
}

class WideFrameEffects : public LensTest {
 protected:
  WideFrameEffects() : LensTest(FrameInsets{8, 31, 8, 8}) {}
};

TEST_F(WideFrameEffects, FilmOnASmallerClientEndsInsideThePicture) {
  LensWindow& f = Start();
  f.EnterLensMode();
  f.ChooseLimeFilm();  // lime; the rectangle is (1, 1)-(282, 159)
  const Picture& v = f.View();
  const auto shown = [&f](int x, int y) { return ScreenPixel(f.lensState.viewLeft + x, f.lensState.viewTop + y); };
  EXPECT_EQ(v.At(281, 50), kBlackPixel);
  EXPECT_EQ(v.At(50, 158), kBlackPixel);
  EXPECT_EQ(v.At(280, 157), shown(280, 157) & PixelOf(colors::Lime));
  EXPECT_EQ(v.At(282, 50), shown(282, 50));  // rendered, not filtered
  EXPECT_EQ(v.At(50, 159), shown(50, 159));
  EXPECT_EQ(v.At(286, 50), kWhitePixel);  // beyond the render: never written
}

TEST_F(ViewEffects, InversionTogglesItsCaptionAndNudgesOnlyOnTheWayBack) {
  LensWindow& f = StartInLensMode();
  const Rect before = f.BoundsRect();
  f.ToggleInvertColors();
  EXPECT_EQ(State().viewCopyMode, RasterOp::NotSrcCopy);
  EXPECT_EQ(f.invertColorsItem->Caption, "元の色にもどす");
  EXPECT_EQ(f.BoundsRect(), before);
  EXPECT_EQ(f.View().At(10, 10), Inverse(Shown(10, 10)));
  // Every render now inverts.
  Window().DragTo(Rect::FromSize(320, 260, 300, 200));
  EXPECT_EQ(f.View().At(10, 10), Inverse(Shown(10, 10)));
  f.ToggleInvertColors();
  EXPECT_EQ(State().viewCopyMode, RasterOp::SrcCopy);
  EXPECT_EQ(f.invertColorsItem->Caption, "色の反転");
  EXPECT_EQ(f.BoundsRect().left, 321);
  EXPECT_EQ(f.View().At(10, 10), Shown(10, 10));
}

TEST_F(ViewEffects, InversionOverAFilmAndTheNextRender) {
  LensWindow& f = StartInLensMode();
  f.ChooseYellowFilm();
  f.ToggleInvertColors();
  // The filmed picture inverted: a white outline, the inverse of (pixel AND colour).
  EXPECT_EQ(f.View().At(1, 1), kWhitePixel);
  EXPECT_EQ(f.View().At(20, 20), Inverse(Shown(20, 20) & PixelOf(colors::Yellow)));
  EXPECT_EQ(f.View().At(0, 0), Inverse(Shown(0, 0)));
  // After a move: (inverse pixel) AND colour, with a black outline.
  Window().DragTo(Rect::FromSize(330, 250, 300, 200));
  EXPECT_EQ(f.View().At(1, 1), kBlackPixel);
  EXPECT_EQ(f.View().At(20, 20), Inverse(Shown(20, 20)) & PixelOf(colors::Yellow));
}

TEST_F(ViewEffects, MirrorsFlipTheShotAndNudge) {
  LensWindow& f = StartInLensMode();
  const Picture original = f.Shot();
  const int w = original.Width(), h = original.Height();
  f.ToggleMirrorLeftRight();
  EXPECT_TRUE(State().mirroredLeftRight);
  EXPECT_EQ(f.Shot().At(0, 5), original.At(w - 1, 5));
  EXPECT_EQ(f.Shot().At(w - 1, h - 1), original.At(0, h - 1));
  EXPECT_EQ(f.BoundsRect().left, 301);
  // The nudge rendered from the mirrored shot.
  EXPECT_EQ(f.View().At(0, 0), original.At(w - 1 - State().viewLeft, State().viewTop));
  f.ToggleMirrorUpDown();
  EXPECT_TRUE(State().mirroredUpDown);
  EXPECT_EQ(f.Shot().At(0, 0), original.At(w - 1, h - 1));
  EXPECT_EQ(f.BoundsRect().top, 251);
  EXPECT_EQ(f.BoundsRect().left, 301);
  f.ToggleMirrorLeftRight();
  f.ToggleMirrorUpDown();
  EXPECT_FALSE(State().mirroredLeftRight);
  EXPECT_FALSE(State().mirroredUpDown);
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(302, 252, 300, 200));  // step by step
  for (Point p : {Point{0, 0}, Point{w - 1, 0}, Point{123, 456}, Point{w - 1, h - 1}}) {
    EXPECT_EQ(f.Shot().At(p.x, p.y), original.At(p.x, p.y));
  }
}

// The shot buffer keeps the first capture's size; after the screen shrank, a
// mirror draws the whole buffer reversed into the new screen size: halved
// here, target column x of 640 takes source 2x + 1 of 1280, mirrored.
TEST_F(ViewEffects, AMirrorAfterTheScreenShrankSqueezesTheWholeShot) {
  LensWindow& f = StartInLensMode();
  f.HideOrRestore();
  desktop.screen = Picture(640, 400);
  PaintPattern(desktop.screen);
  f.HideOrRestore();  // restore: a new shot of the smaller screen, into the old buffer
  const Picture before = f.Shot();
  ASSERT_EQ(before.Width(), 1280);
  f.ToggleMirrorLeftRight();
  for (Point p : {Point{0, 0}, Point{639, 399}, Point{100, 37}})
    EXPECT_EQ(f.Shot().At(p.x, p.y), before.At(1278 - 2 * p.x, 2 * p.y + 1)) << p.x << "," << p.y;
  EXPECT_EQ(f.Shot().At(640, 0), before.At(640, 0));  // beyond the screen size: untouched
}

TEST_F(ViewEffects, FilmRemovalIsGreyedWhileNoFilmIsOn) {
  StartInLensMode();
  desktop.onMenu = [](SimMenu& m) { EXPECT_FALSE(m.Choose({"filmMenu", "filmOffItem"})); };
  Window().RightClick({400, 300});
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Choose({"filmMenu", "fuchsiaFilmItem"})); };
  Window().RightClick({400, 300});
  EXPECT_TRUE(State().filmOn);
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Choose({"filmMenu", "filmOffItem"})); };
  Window().RightClick({400, 300});
  EXPECT_FALSE(State().filmOn);
}

}  // namespace
}  // namespace vz
