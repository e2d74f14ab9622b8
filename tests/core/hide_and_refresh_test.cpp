// Hide, restore and the stay-in-front refresh.
#include <algorithm>

#include "lens_fixture.h"
#include "tests/reference/picture_reference.h"

namespace vz {
namespace {

class HideAndRefresh : public LensTest {
 protected:
  long Captures() { return std::count(desktop.log.begin(), desktop.log.end(), "screen captured"); }
  // Something new on the screen under the lens.
  void ChangeScreen(Pixel p) {
    for (int y = 0; y < desktop.screen.Height(); ++y)
      for (int x = 0; x < desktop.screen.Width(); ++x) desktop.screen.Set(x, y, p ^ ScreenPixel(x, y));
  }
};

TEST_F(HideAndRefresh, HideThenRestoreWithANewShot) {
  TForm1& f = StartInLensMode();
  f.N23Click();
  EXPECT_TRUE(Window().PressKey({vk::Escape}));  // Esc hides a shown lens
  EXPECT_TRUE(LensState.LensHidden);
  EXPECT_FALSE(Window().IsVisible());
  EXPECT_FALSE(desktop.applicationWindowShown);
  EXPECT_EQ(f.Hide1->Caption, "復帰");
  EXPECT_TRUE(f.Hide1->Enabled);
  EXPECT_TRUE(f.N14->Enabled);
  EXPECT_TRUE(f.Exit1->Enabled);
  for (TMenuItem* item : {f.N10, f.N4, f.N3, f.N13, f.N8, f.N15, f.N31, f.N22}) EXPECT_FALSE(item->Enabled);

  ChangeScreen(0x00102030);
  desktop.foreground = nullptr;
  const long shots = Captures();
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Choose({"Hide1"})); };  // from the icon's menu
  Window().RightClick({300, 250});  // (the simulated menu opens wherever it is asked to)
  EXPECT_EQ(desktop.sleptMs, 100);
  EXPECT_EQ(Captures(), shots + 1);
  EXPECT_FALSE(LensState.LensHidden);
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_FALSE(desktop.applicationWindowShown);
  EXPECT_EQ(desktop.foreground, &Window());
  EXPECT_EQ(f.Hide1->Caption, "画面から隠す(&H)");
  for (TMenuItem* item : {f.N10, f.N4, f.N3, f.N13, f.N8, f.N31, f.N22, f.N15}) EXPECT_TRUE(item->Enabled);
  // Reseated from the new shot, below the outer corner by the frame height.
  EXPECT_EQ(f.View().At(5, 5), ScreenPixel(265, 212) ^ 0x00102030);
}

TEST_F(HideAndRefresh, WithNoNotificationAreaTheHiddenLensIsMinimisedAndTheDesktopBringsItBack) {
  TForm1& f = StartInLensMode();
  desktop.notificationArea = false;
  EXPECT_TRUE(Window().PressKey({vk::Escape}));
  EXPECT_TRUE(LensState.LensHidden);
  EXPECT_FALSE(Window().IsVisible());
  EXPECT_TRUE(Window().IsMinimized());
  EXPECT_EQ(f.Hide1->Caption, "復帰");

  ChangeScreen(0x00102030);
  const long shots = Captures();
  Window().UserRestores();  // its taskbar entry
  EXPECT_EQ(desktop.sleptMs, 100);
  EXPECT_EQ(Captures(), shots + 1);
  EXPECT_FALSE(LensState.LensHidden);
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_FALSE(Window().IsMinimized());
  EXPECT_EQ(f.Hide1->Caption, "画面から隠す(&H)");
  EXPECT_EQ(f.View().At(5, 5), ScreenPixel(265, 212) ^ 0x00102030) << "the view from the new shot";

  // The refresh's own hiding is never a minimising: the lens is back in two seconds.
  desktop.foreground = nullptr;
  desktop.FireTimers();
  EXPECT_FALSE(Window().IsMinimized());
  EXPECT_TRUE(Window().IsVisible());
}

TEST_F(HideAndRefresh, RestoreAtActualSizeLeavesActualSizeGreyedAndPaintsTheFilm) {
  TForm1& f = StartInLensMode();
  f.N18Click();
  f.Hide1Click();
  f.Hide1Click();
  EXPECT_FALSE(f.N15->Enabled);
  EXPECT_EQ(f.View().At(1, 1), PixelOf(clBlack));
}

TEST_F(HideAndRefresh, RefreshRunsOnlyWhileAnotherProgramIsActive) {
  TForm1& f = StartInLensMode();
  const long shots = Captures();
  desktop.FireTimers();  // the program itself is active
  EXPECT_EQ(Captures(), shots);
  desktop.applicationActive = false;
  f.N14Click();  // always-in-front off
  desktop.FireTimers();
  EXPECT_EQ(Captures(), shots);
  f.N14Click();
  f.Hide1Click();  // hidden by the command
  desktop.FireTimers();
  EXPECT_EQ(Captures(), shots);
  f.Hide1Click();
  EXPECT_EQ(Captures(), shots + 1);
}

TEST_F(HideAndRefresh, RefreshTakesTheShotWithTheLensOffTheScreen) {
  TForm1& f = StartInLensMode();
  f.N9Click();  // mirrored left-right; with the film below, nudged to (262, 180)
  f.N16Click();
  f.Hide1->Caption = "復帰";  // as a restore left it; the refresh sets it back
  desktop.applicationActive = false;
  ChangeScreen(0x00010203);
  // A tick let in while the shot is taken returns at once.
  desktop.Post([this] { desktop.FireTimers(); });
  const long shots = Captures();
  desktop.FireTimers();
  EXPECT_EQ(Captures(), shots + 1);
  EXPECT_EQ(desktop.sleptMs, 2000);
  EXPECT_TRUE(LensState.StayInFront);
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_EQ(desktop.foreground, &Window());
  EXPECT_FALSE(desktop.applicationWindowShown);
  EXPECT_EQ(f.Hide1->Caption, "画面から隠す(&H)");
  // The shot holds the screen without the lens, mirrored again.
  const int w = desktop.screen.Width();
  EXPECT_EQ(f.Shot().At(w - 1 - 300, 250), ScreenPixel(300, 250) ^ 0x00010203);
  // Reseated at (262, 207) in the mirrored shot, then filmed.
  EXPECT_EQ(f.View().At(1, 1), PixelOf(clBlack));
  EXPECT_EQ(f.View().At(5, 5), (ScreenPixel(w - 1 - 267, 212) ^ 0x00010203) & PixelOf(clYellow));
}

TEST_F(HideAndRefresh, ARefreshInTheAboutStateEnablesCopyAndSave) {
  TForm1& f = Start();
  desktop.applicationActive = false;
  desktop.FireTimers();
  EXPECT_TRUE(f.N10->Enabled);
  EXPECT_TRUE(f.N4->Enabled);
  EXPECT_FALSE(f.Hide1->Enabled);
  EXPECT_FALSE(f.N3->Enabled);
}

TEST_F(HideAndRefresh, RestoreDoesNotMirrorTheNewShotButTheNextRefreshDoes) {
  TForm1& f = StartInLensMode();
  f.N9Click();
  f.Hide1Click();
  f.Hide1Click();
  EXPECT_TRUE(LensState.MirrorLeftRight);
  EXPECT_EQ(f.Shot().At(10, 10), ScreenPixel(10, 10));
  desktop.applicationActive = false;
  desktop.FireTimers();
  EXPECT_EQ(f.Shot().At(desktop.screen.Width() - 11, 10), ScreenPixel(10, 10));
}

// A desktop that refuses the shot (a Wayland desktop's portal saying no, or
// never answering): the lens comes back as it was, old shot and view, its
// mirror not flipped again and its film not painted over again.
TEST_F(HideAndRefresh, ARefusedShotLeavesTheLensAsItWas) {
  const struct {
    const char* what;
    bool restore;  // else the stay-in-front refresh
  } cases[] = {{"refresh", false}, {"restore", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    desktop.log.clear();
    TForm1& f = StartInLensMode();
    f.N23Click();  // magnified: a reseat would show another part of the shot
    f.N9Click();   // mirrored left-right
    f.N16Click();  // yellow film
    if (c.restore) f.Hide1Click();
    const Picture shot = f.Shot(), view = f.View();
    const TLensState before = LensState;
    ChangeScreen(0x00405060);
    desktop.refusesShots = true;
    if (c.restore) {
      f.Hide1Click();
    } else {
      desktop.applicationActive = false;
      desktop.FireTimers();
    }
    EXPECT_EQ(std::count(desktop.log.begin(), desktop.log.end(), "screen capture refused"), 1);
    EXPECT_TRUE(reference::SamePixels(f.Shot(), shot));
    EXPECT_TRUE(reference::SamePixels(f.View(), view));
    EXPECT_TRUE(LensState.MirrorLeftRight);
    EXPECT_EQ(LensState.ShotWidth, before.ShotWidth);
    EXPECT_EQ(LensState.ViewLeft, before.ViewLeft);
    // Back on the screen, in front, every command as before the shot.
    EXPECT_TRUE(Window().IsVisible());
    EXPECT_EQ(desktop.foreground, &Window());
    EXPECT_TRUE(LensState.StayInFront);
    EXPECT_FALSE(LensState.LensHidden);
    EXPECT_EQ(f.Hide1->Caption, "画面から隠す(&H)");
    for (TMenuItem* item : {f.N10, f.N4, f.N3, f.N13, f.N8, f.N31, f.N22, f.N15}) EXPECT_TRUE(item->Enabled);
    // The next shot the desktop gives is taken as usual, mirrored by the refresh.
    desktop.refusesShots = false;
    desktop.applicationActive = false;
    desktop.FireTimers();
    EXPECT_EQ(f.Shot().At(desktop.screen.Width() - 11, 10), ScreenPixel(10, 10) ^ 0x00405060);
  }
}

TEST_F(HideAndRefresh, ARefusedRefreshInTheAboutStateEnablesNothing) {
  TForm1& f = Start();
  desktop.refusesShots = true;
  desktop.applicationActive = false;
  desktop.FireTimers();
  EXPECT_FALSE(f.N10->Enabled);
  EXPECT_FALSE(f.N4->Enabled);
  EXPECT_TRUE(LensState.StayInFront);
  EXPECT_TRUE(Window().IsVisible());
}

TEST_F(HideAndRefresh, IconClickBringsOnlyAShownLensToTheFront) {
  TForm1& f = StartInLensMode();
  desktop.foreground = nullptr;
  f.Hide1Click();
  f.TrayIcon1Click();
  EXPECT_EQ(desktop.foreground, nullptr);
  f.Hide1Click();
  desktop.foreground = nullptr;
  f.TrayIcon1Click();
  EXPECT_EQ(desktop.foreground, &Window());
}

}  // namespace
}  // namespace vz
