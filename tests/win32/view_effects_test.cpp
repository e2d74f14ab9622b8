// View effects on the real window (Wine): each effect over the known screen
// pattern, read back from the screen. Screenshots are kept as BMP files.
#include <memory>

#include "real_lens.h"

namespace vz {
namespace {

using test::BackdropPixel;

class RealEffects : public test::RealLens {
 protected:
  void SetUp() override {
    RealLens::SetUp();
    form->EnterLensMode();
    form->SetBounds(400, 300, 300, 200);
    test::Pump(150);
  }
  // View pixel (x, y) as it is on the screen now: the view area starts one
  // pixel inside the client area, unscaled at the design size.
  Pixel OnScreen(int x, int y) {
    const Point origin = form->Window().ClientOrigin();
    return screen.At(origin.x + 1 + x, origin.y + 1 + y);
  }
  Pixel Shot(int x, int y) { return BackdropPixel(State().viewLeft + x, State().viewTop + y); }
  void Look(const char* name) {
    test::Pump(150);
    screen = test::GrabScreen();
    test::KeepScreenshot(screen, name);
  }

  Picture screen;
};

TEST_F(RealEffects, InversionInvertsEveryChannel) {
  form->ToggleInvertColors();
  Look("effect_inverted");
  for (Point p : {Point{0, 0}, Point{57, 33}, Point{289, 170}}) {
    EXPECT_EQ(OnScreen(p.x, p.y), ~Shot(p.x, p.y) & 0xFFFFFF) << p.x << "," << p.y;
  }
  form->ToggleInvertColors();
  Look("effect_inversion_off");
  EXPECT_EQ(State().viewLeft, 405);  // nudged one pixel right
  EXPECT_EQ(OnScreen(57, 33), Shot(57, 33));
}

TEST_F(RealEffects, YellowFilmClearsBlueInsideABlackOutline) {
  form->ChooseYellowFilm();
  Look("effect_yellow_film");
  EXPECT_EQ(OnScreen(1, 60), 0u);
  EXPECT_EQ(OnScreen(60, 1), 0u);
  EXPECT_EQ(OnScreen(289, 60), 0u);
  EXPECT_EQ(OnScreen(0, 60), Shot(0, 60));
  for (Point p : {Point{2, 2}, Point{100, 80}, Point{288, 169}}) {
    const Pixel seen = OnScreen(p.x, p.y);
    EXPECT_EQ(seen & 0xFF, 0u) << "blue at " << p.x << "," << p.y;
    EXPECT_EQ(seen, Shot(p.x, p.y) & PixelOf(colors::Yellow));
  }
}

TEST_F(RealEffects, MirrorsShowMirroredCoordinates) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  form->ToggleMirrorLeftRight();
  Look("effect_mirror_left_right");
  for (Point p : {Point{0, 0}, Point{150, 90}, Point{289, 170}}) {
    EXPECT_EQ(OnScreen(p.x, p.y), BackdropPixel(w - 1 - (State().viewLeft + p.x), State().viewTop + p.y));
  }
  form->ToggleMirrorUpDown();
  Look("effect_mirror_both");
  for (Point p : {Point{0, 0}, Point{150, 90}, Point{289, 170}}) {
    EXPECT_EQ(OnScreen(p.x, p.y),
              BackdropPixel(w - 1 - (State().viewLeft + p.x), h - 1 - (State().viewTop + p.y)));
  }
  EXPECT_EQ(form->BoundsRect(), Rect::FromSize(401, 301, 300, 200));
}

}  // namespace
}  // namespace vz
