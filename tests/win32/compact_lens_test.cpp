// The compact lens on the real window (Wine): the window region shows and
// hit-tests only the lens and the title strip.
#include "real_lens.h"

namespace vz {
namespace {

class RealCompactLens : public test::RealLens {
 protected:
  void SetUp() override {
    RealLens::SetUp();
    form->EnterLensMode();
  }
  bool InShape(int x, int y) {
    win32::GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    if (GetWindowRgn(Hwnd(), region) == ERROR) return true;  // no shape: the whole window
    return PtInRegion(region, x, y) != FALSE;
  }
};

TEST_F(RealCompactLens, RoundLensAndStrip) {
  form->ChooseCompactLens(150, true);
  EXPECT_TRUE(InShape(8 + 75, 27 + 75));  // the lens centre
  EXPECT_FALSE(InShape(8 + 2, 27 + 2));   // a corner of its square, outside the circle
  EXPECT_TRUE(InShape(150, 10));          // the title strip
  EXPECT_FALSE(InShape(250, 100));        // the rest of the window
  test::Pump(100);
  test::KeepScreenshot(test::GrabScreen(), "compact_round_150");
}

TEST_F(RealCompactLens, FullShapeFollowsTheSize) {
  form->ChooseCompactLens(100, false);
  EXPECT_TRUE(InShape(8 + 2, 27 + 2));
  form->RestoreFullShape();
  form->ZoomToHeight(276);
  EXPECT_TRUE(InShape(400, 260));
  EXPECT_FALSE(InShape(414, 10));
}

}  // namespace
}  // namespace vz
