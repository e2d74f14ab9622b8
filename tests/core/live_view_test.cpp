// The live view: renders on moves, the view picture's fixed size, and the
// stretched display.
#include "lens_fixture.h"
#include "tests/allocation_counter.h"

namespace vz {
namespace {

class LiveView : public LensTest {
 protected:
  // Pixel (x, y) of the view picture shows shot pixel (left + x, top + y).
  void ExpectViewShows(const LensWindow& f, int left, int top, int width = 290, int height = 171) {
    LensWindow& g = const_cast<LensWindow&>(f);
    for (Point p : {Point{0, 0}, Point{width - 1, 0}, Point{0, height - 1}, Point{width - 1, height - 1},
                    Point{width / 2, height / 3}}) {
      ASSERT_EQ(g.View().At(p.x, p.y), ScreenPixel(left + p.x, top + p.y)) << p.x << "," << p.y;
    }
  }
};

TEST_F(LiveView, AtTheDesignSizeTheViewShowsTheShotUnderTheClientArea) {
  LensWindow& f = StartInLensMode();
  Window().DragTo(Rect::FromSize(300, 250, 300, 200));
  EXPECT_EQ(State().viewLeft, 304);
  EXPECT_EQ(State().viewTop, 273);
  ExpectViewShows(f, 304, 273);
  // The view area at (1, 1) shows the picture unscaled.
  const Picture client = Window().RenderClient();
  EXPECT_EQ(client.At(1, 1), ScreenPixel(304, 273));
  EXPECT_EQ(client.At(290, 171), ScreenPixel(304 + 289, 273 + 170));
  EXPECT_EQ(client.At(0, 0), PixelOf(colors::ButtonHighlight));
  EXPECT_EQ(client.At(291, 172), PixelOf(colors::ButtonShadow));
}

// Moves are the hot path: once the first of each kind has run, moving the
// lens, with a film and inverted too, allocates nothing.
TEST_F(LiveView, MovesAllocateNothing) {
  LensWindow& f = StartInLensMode();
  f.ZoomToHeight(276);
  auto moves = [&] {
    for (int i = 0; i < 50; ++i) Window().DragTo(Rect::FromSize(200 + i, 150 + i % 7, 414, 276));
  };
  moves();
  std::size_t before = test::AllocationCount();
  moves();
  EXPECT_EQ(test::AllocationCount(), before);
  f.ChooseYellowFilm();
  f.ToggleInvertColors();
  moves();
  before = test::AllocationCount();
  moves();
  EXPECT_EQ(test::AllocationCount(), before) << "with a film, inverted";
}

TEST_F(LiveView, ALargerWindowScalesTheOriginAndMagnifiesTheDisplay) {
  LensWindow& f = StartInLensMode();
  // The bottom-right corner dragged out: no move, no render.
  Window().DragTo(Rect::FromSize(260, 180, 414, 276));
  EXPECT_EQ(State().viewLeft, 0);
  ExpectViewShows(f, 260, 207);
  EXPECT_EQ(f.viewImage.BoundsRect(), Rect::FromSize(1, 1, 404, 247));
  // Moved: client 406 x 249 at (73, 100) maps to (101.5 -> 102, 143.9 -> 144).
  Window().DragTo(Rect::FromSize(69, 77, 414, 276));
  EXPECT_EQ(State().viewLeft, 102);
  EXPECT_EQ(State().viewTop, 144);
  ExpectViewShows(f, 102, 144);
  // 290 x 171 stretched over 404 x 247: nearest neighbour, centre phase.
  const Picture client = Window().RenderClient();
  for (int i : {0, 1, 2, 200, 403}) {
    const int sx = (2 * i + 1) * 290 / (2 * 404), sy = (2 * i / 2 + 1) * 171 / (2 * 247);
    const int y = std::min(i / 2, 246);
    ASSERT_EQ(client.At(1 + i, 1 + y), ScreenPixel(102 + sx, 144 + (2 * y + 1) * 171 / (2 * 247))) << i << sy;
  }
}

TEST_F(LiveView, NegativePositionsGiveNegativeOriginsAndBlackBeyondTheShot) {
  LensWindow& f = StartInLensMode();
  Window().DragTo(Rect::FromSize(-104, -50, 300, 200));
  EXPECT_EQ(State().viewLeft, -100);
  EXPECT_EQ(State().viewTop, -27);
  EXPECT_EQ(f.View().At(99, 26), PixelOf(colors::Black));
  EXPECT_EQ(f.View().At(100, 27), ScreenPixel(0, 0));
}

TEST_F(LiveView, ResizingFromTheTopLeftMovesTheClientAreaAndRenders) {
  LensWindow& f = StartInLensMode();
  Window().DragTo(Rect{250, 170, 560, 380});
  // The move is rendered for the dragged size, 302 x 183 inside: x = 254 * 302
  // / 292 = 262.69 -> 263; y = 193 * 183 / 173 = 204.16 -> 204. The width then
  // follows the height (310 -> 315).
  EXPECT_EQ(f.ClientWidth(), 307);
  EXPECT_EQ(State().viewLeft, 263);
  EXPECT_EQ(State().viewTop, 204);
}

TEST_F(LiveView, BeforeOkTheHiddenViewRendersAndOkShowsTheLastRender) {
  LensWindow& f = Start();
  Window().DragTo(Rect::FromSize(400, 300, 300, 200));
  EXPECT_EQ(State().viewLeft, 404);
  EXPECT_EQ(f.viewImage.Width(), 292);  // hidden: keeps the size last assigned
  EXPECT_TRUE(Window().Scene().images.empty());
  f.EnterLensMode();
  EXPECT_EQ(f.viewImage.Width(), 290);
  EXPECT_EQ(Window().RenderClient().At(1, 1), ScreenPixel(404, 323));
}

class WideFrame : public LensTest {
 protected:
  WideFrame() : LensTest(FrameInsets{8, 31, 8, 8}) {}
};

TEST_F(WideFrame, ASmallerClientAreaRefreshesOnlyTheTopLeftBlock) {
  LensWindow& f = Start();
  EXPECT_EQ(f.ClientWidth(), 284);
  EXPECT_EQ(f.ClientHeight(), 161);
  EXPECT_EQ(State().nonClientWidth, 16);
  EXPECT_EQ(State().nonClientHeight, 39);
  f.EnterLensMode();
  Window().DragTo(Rect::FromSize(300, 300, 300, 200));
  // The client area at (308, 331), 284 x 161, maps to (299.6, 308.04).
  const Point o{300, 308};
  EXPECT_EQ(State().viewLeft, o.x);
  EXPECT_EQ(State().viewTop, o.y);
  EXPECT_EQ(f.View().At(283, 160), ScreenPixel(o.x + 283, o.y + 160));
  EXPECT_EQ(f.View().At(284, 0), PixelOf(colors::White));  // never written
  EXPECT_EQ(f.View().At(0, 161), PixelOf(colors::White));
  EXPECT_EQ(f.viewImage.BoundsRect(), Rect::FromSize(1, 1, 282, 159));
}

}  // namespace
}  // namespace vz
