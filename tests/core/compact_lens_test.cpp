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
  LensWindow& f = StartInLensMode();
  EXPECT_FALSE(Window().Shape().has_value());  // no shape of its own at start
  f.ChooseCompactLens(150, false);
  ASSERT_EQ(Shape().parts.size(), 2u);
  EXPECT_EQ(Shape().parts[0].rect, (Rect{8, 27, 158, 177}));
  EXPECT_FALSE(Shape().parts[0].ellipse);
  EXPECT_EQ(Shape().parts[1].rect, (Rect{0, 0, 200, 27}));  // BaseHeight wide, FrameHeight high
  EXPECT_FALSE(Shape().parts[1].ellipse);
  EXPECT_TRUE(State().compactOn);
  EXPECT_FALSE(State().compactRound);
  EXPECT_EQ(State().compactSize, 150);

  f.ChooseCompactLens(50, true);
  EXPECT_EQ(Shape().parts[0].rect, (Rect{8, 27, 58, 77}));
  EXPECT_TRUE(Shape().parts[0].ellipse);
  EXPECT_TRUE(State().compactRound);
}

TEST_F(CompactLens, ResizeRulesFollowTheHeightAndKeepTheKind) {
  LensWindow& f = StartInLensMode();
  const struct {
    int chosen;  // the compact lens chosen at height 600
    bool chosenRound;
    int height;
    int size;
    bool round;
  } rows[] = {
      {50, false, 300, 250, false},   // rule a enlarges a smaller lens
      {50, true, 300, 250, true},     // and keeps it round
      {50, false, 283, 250, false},   // 283: rule a
      {100, false, 282, 200, false},  // rule b
      {100, false, 232, 200, false},  // rule b
      {300, false, 200, 150, false},  // rule c shrinks
      {100, false, 200, 100, false},  // rule c only shrinks
      {50, false, 332, 50, false},    // 332 and above: unchanged
      {300, true, 500, 300, true},
  };
  for (const auto& row : rows) {
    f.SetHeight(600);
    f.ChooseCompactLens(row.chosen, row.chosenRound);
    f.SetHeight(row.height);
    EXPECT_EQ(Lens(), std::make_pair(row.size, row.round)) << "height " << row.height;
    EXPECT_EQ(State().compactSize, row.size);
  }
}

TEST_F(CompactLens, ASquareAfterARoundLensStaysSquareOnResize) {
  LensWindow& f = StartInLensMode();
  f.ChooseCompactLens(200, true);
  f.ChooseCompactLens(200, false);
  f.ZoomToHeight(276);  // height 276: rule b keeps 200, square
  EXPECT_EQ(Lens(), std::make_pair(200, false));
}

TEST_F(CompactLens, ActualSizeShrinksALargeLensTo150) {
  LensWindow& f = StartInLensMode();
  f.ZoomToHeight(567);
  f.ChooseCompactLens(300, false);
  f.ShowActualSize();
  EXPECT_EQ(State().compactSize, 150);
}

TEST_F(CompactLens, TheFullShapeFollowsEveryResize) {
  LensWindow& f = StartInLensMode();
  f.ChooseCompactLens(100, false);
  f.RestoreFullShape();
  EXPECT_TRUE(State().fullShapeFollowsResize);
  EXPECT_FALSE(State().compactOn);
  EXPECT_EQ(State().compactSize, 100);  // kept
  ASSERT_EQ(Shape().parts.size(), 1u);
  EXPECT_EQ(Shape().parts[0].rect, (Rect{0, 0, 300, 200}));
  f.ZoomToHeight(384);
  EXPECT_EQ(Shape().parts[0].rect, (Rect{0, 0, 576, 384}));
  // A size item turns the compact lens on again.
  f.ChooseCompactLens(100, true);
  EXPECT_FALSE(State().fullShapeFollowsResize);
  EXPECT_EQ(Lens(), std::make_pair(100, true));
}

TEST_F(CompactLens, ChosenThroughTheMenu) {
  StartInLensMode();
  desktop.onMenu = [](SimMenu& m) {
    EXPECT_TRUE(m.Choose({"compactLensMenu", "roundLensMenu", "roundLens150Item"}));
  };
  Window().RightClick({300, 250});
  EXPECT_EQ(Lens(), std::make_pair(150, true));
  // 300 is greyed at the design height.
  desktop.onMenu = [](SimMenu& m) {
    EXPECT_FALSE(m.Choose({"compactLensMenu", "squareLensMenu", "squareLens300Item"}));
  };
  Window().RightClick({300, 250});
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Choose({"compactLensMenu", "fullShapeItem"})); };
  Window().RightClick({300, 250});
  EXPECT_TRUE(State().fullShapeFollowsResize);
}

}  // namespace
}  // namespace vz
