// Hide and restore on the real desktop (Wine): the window leaves the screen
// and the restored lens's new shot does not contain the lens itself.
#include "real_lens.h"

namespace vz {
namespace {

using RealHide = test::RealLens;

TEST_F(RealHide, HideAndRestoreTakeANewShotWithoutTheLens) {
  form->EnterLensMode();
  form->Shot();
  form->HideOrRestore();
  test::Pump(100);
  EXPECT_FALSE(IsWindowVisible(Hwnd()));
  EXPECT_FALSE(IsWindowVisible(desktop.ApplicationWindow()));
  form->HideOrRestore();
  test::Pump(100);
  EXPECT_TRUE(IsWindowVisible(Hwnd()));
  EXPECT_FALSE(IsWindowVisible(desktop.ApplicationWindow()));
  for (POINT p : {POINT{270, 190}, POINT{400, 300}}) {
    EXPECT_EQ(form->Shot().At(p.x, p.y), test::BackdropPixel(p.x, p.y));
  }
  EXPECT_EQ(form->hideRestoreItem->Caption, kHideItemCaption);
}

}  // namespace
}  // namespace vz
