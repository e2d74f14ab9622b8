// Keyboard control, and the order in which a key passes the menu, the focus
// and the key handler.
#include "lens_fixture.h"

namespace vz {
namespace {

using Keyboard = LensTest;

TEST_F(Keyboard, ArrowsMoveByOnePixelAndRender) {
  LensWindow& f = StartInLensMode();
  const struct {
    int key;
    int dx, dy;
  } rows[] = {{vk::Up, 0, -1}, {vk::Down, 0, 1}, {vk::Left, -1, 0}, {vk::Right, 1, 0}};
  for (const auto& row : rows) {
    const Rect before = f.BoundsRect();
    Window().PressKey({row.key});
    EXPECT_EQ(f.BoundsRect(), Rect::FromSize(before.left + row.dx, before.top + row.dy, 300, 200)) << row.key;
    EXPECT_EQ(State().viewLeft, f.Left() + 4);  // the move rendered
    EXPECT_EQ(State().viewTop, f.Top() + 23);
  }
}

TEST_F(Keyboard, ShiftUpAndDownSizeTheWindowWithinItsLimits) {
  LensWindow& f = StartInLensMode();
  Window().PressKey({vk::Up, true});
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(260, 180, 302, 201));  // 301.5 to even
  Window().PressKey({vk::Left, true});
  Window().PressKey({vk::Right, true});
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(260, 180, 302, 201));
  Window().PressKey({vk::Down, true});
  Window().PressKey({vk::Down, true});
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(260, 180, 300, 200));  // the smallest size holds
}

TEST_F(Keyboard, CtrlPutsTheWindowOnTheCursor) {
  LensWindow& f = StartInLensMode();
  desktop.cursor = {500, 400};
  Window().PressKey({vk::Control, false, true});
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(500, 400, 300, 200));
  // Ctrl+Up: up one pixel first, then to the cursor.
  desktop.cursor = {100, 90};
  const int moves = int(Window().trackQueries);
  Window().PressKey({vk::Up, false, true});
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(100, 90, 300, 200));
  EXPECT_EQ(Window().trackQueries - moves, 2);
  // Ctrl+Shift+Up keeps the new size at the cursor.
  Window().PressKey({vk::Up, true, true});
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(100, 90, 302, 201));
  // Ctrl+F1: the jump, then the menu at the new place.
  f.ShowActualSize();
  desktop.cursor = {40, 30};
  Window().PressKey({vk::F1, false, true});
  EXPECT_EQ(desktop.menusShown.back(), (Point{48, 57}));
}

TEST_F(Keyboard, TheAboutStateTakesArrowsButNotAltArrowsF1OrCtrl) {
  LensWindow& f = Start();
  Window().PressKey({vk::Left});
  Window().PressKey({vk::Up, true});
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(260, 180, 300, 200));
  Window().PressKey({vk::Left, false, false, true});  // Alt: the focus keys pass
  EXPECT_EQ(f.Left(), 259);
  desktop.cursor = {10, 20};
  Window().PressKey({vk::Control, false, true});
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(10, 20, 300, 200));
  Window().PressKey({vk::F1});
  EXPECT_EQ(desktop.menusShown.back(), (Point{18, 47}));
}

TEST_F(Keyboard, CtrlCMovesOnTheCtrlKeyAndTheCIsTheShortcuts) {
  LensWindow& f = Start();  // copy still disabled
  desktop.cursor = {70, 80};
  Window().PressKey({vk::Control, false, true});
  const Rect afterCtrl = f.BoundsRect();
  EXPECT_TRUE(Window().PressKey({'C', false, true}));
  EXPECT_EQ(f.BoundsRect(), afterCtrl);  // taken before the key handler
  EXPECT_EQ(afterCtrl, Rect::FromSize(70, 80, 300, 200));
}

TEST_F(Keyboard, MovesBeforeTheFirstShotDoNothing) {
  // The key handler, before any shot (as during loading).
  PaintPattern(desktop.screen);
  application.SetTitle("Vizzel");
  form = std::make_unique<LensWindow>(application, trayIcons);
  State().shotTaken = false;
  form->EnterLensMode();
  Window().PressKey({vk::Left});
  EXPECT_EQ(form->Left(), 260);
}

}  // namespace
}  // namespace vz
