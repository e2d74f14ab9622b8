// The compact lens: window shapes, and the rules every resize applies.
#include "lens_fixture.h"

namespace vz {
namespace {

class CompactLens : public LensTest {
 protected:
  const WindowShape& Shape() { return *Window().Shape(); }
  // The size of the lens part of the current shape, and whether it is round.
  std::pair<int, bool> Lens() { return {Shape().parts.at(0).rect.Width(), Shape().parts.at(0).ellipse}; }
};

TEST_F(CompactLens, ASizeItemGivesTheLensAreaAndTheTitleStrip) {
  TForm1& f = StartInLensMode();
  EXPECT_FALSE(Window().Shape().has_value());  // no shape of its own at start
  f.N30302Click();
  ASSERT_EQ(Shape().parts.size(), 2u);
  EXPECT_EQ(Shape().parts[0].rect, (Rect{8, 27, 158, 177}));
  EXPECT_FALSE(Shape().parts[0].ellipse);
  EXPECT_EQ(Shape().parts[1].rect, (Rect{0, 0, 200, 27}));  // BaseHeight wide, FrameHeight high
  EXPECT_FALSE(Shape().parts[1].ellipse);
  EXPECT_TRUE(LensState.CompactOn);
  EXPECT_FALSE(LensState.CompactRound);
  EXPECT_EQ(LensState.CompactSize, 150);

  f.N10101Click();
  EXPECT_EQ(Shape().parts[0].rect, (Rect{8, 27, 58, 77}));
  EXPECT_TRUE(Shape().parts[0].ellipse);
  EXPECT_TRUE(LensState.CompactRound);
}

TEST_F(CompactLens, ResizeRulesFollowTheHeightAndKeepTheKind) {
  TForm1& f = StartInLensMode();
  const struct {
    void (TForm1::*choose)();
    int height;
    int size;
    bool round;
  } rows[] = {
      {&TForm1::N10102Click, 300, 250, false},    // rule a enlarges a smaller lens
      {&TForm1::N10101Click, 300, 250, true},     // and keeps it round
      {&TForm1::N10102Click, 283, 250, false},    // 283: rule a
      {&TForm1::N20202Click, 282, 200, false},    // rule b
      {&TForm1::N20202Click, 232, 200, false},    // rule b
      {&TForm1::N3003002Click, 200, 150, false},  // rule c shrinks
      {&TForm1::N20202Click, 200, 100, false},    // rule c only shrinks
      {&TForm1::N10102Click, 332, 50, false},     // 332 and above: unchanged
      {&TForm1::N3003001Click, 500, 300, true},
  };
  for (const auto& row : rows) {
    f.SetHeight(600);
    (f.*row.choose)();
    f.SetHeight(row.height);
    EXPECT_EQ(Lens(), std::make_pair(row.size, row.round)) << "height " << row.height;
    EXPECT_EQ(LensState.CompactSize, row.size);
  }
}

TEST_F(CompactLens, ASquareAfterARoundLensStaysSquareOnResize) {
  TForm1& f = StartInLensMode();
  f.N2002001Click();
  f.N2002002Click();
  f.N23Click();  // height 276: rule b keeps 200, square
  EXPECT_EQ(Lens(), std::make_pair(200, false));
}

TEST_F(CompactLens, ActualSizeShrinksALargeLensTo150) {
  TForm1& f = StartInLensMode();
  f.N30Click();
  f.N3003002Click();
  f.N15Click();
  EXPECT_EQ(LensState.CompactSize, 150);
}

TEST_F(CompactLens, TheFullShapeFollowsEveryResize) {
  TForm1& f = StartInLensMode();
  f.N20202Click();
  f.N35Click();
  EXPECT_TRUE(LensState.FullShapeKept);
  EXPECT_FALSE(LensState.CompactOn);
  EXPECT_EQ(LensState.CompactSize, 100);  // kept
  ASSERT_EQ(Shape().parts.size(), 1u);
  EXPECT_EQ(Shape().parts[0].rect, (Rect{0, 0, 300, 200}));
  f.N25Click();
  EXPECT_EQ(Shape().parts[0].rect, (Rect{0, 0, 576, 384}));
  // A size item turns the compact lens on again.
  f.N20201Click();
  EXPECT_FALSE(LensState.FullShapeKept);
  EXPECT_EQ(Lens(), std::make_pair(100, true));
}

TEST_F(CompactLens, ChosenThroughTheMenu) {
  StartInLensMode();
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Choose({"N31", "N33", "N30301"})); };
  Window().RightClick({300, 250});
  EXPECT_EQ(Lens(), std::make_pair(150, true));
  // 300 is greyed at the design height.
  desktop.onMenu = [](SimMenu& m) { EXPECT_FALSE(m.Choose({"N31", "N34", "N3003002"})); };
  Window().RightClick({300, 250});
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Choose({"N31", "N35"})); };
  Window().RightClick({300, 250});
  EXPECT_TRUE(LensState.FullShapeKept);
}

}  // namespace
}  // namespace vz
