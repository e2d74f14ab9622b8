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
  LensWindow& f = StartInLensMode();
  f.ZoomToHeight(276);
  EXPECT_TRUE(Window().PressKey({vk::Escape}));  // Esc hides a shown lens
  EXPECT_TRUE(State().lensHidden);
  EXPECT_FALSE(Window().IsVisible());
  EXPECT_FALSE(desktop.applicationWindowShown);
  EXPECT_EQ(f.hideRestoreItem->Caption, "復帰");
  EXPECT_TRUE(f.hideRestoreItem->Enabled);
  EXPECT_TRUE(f.stayInFrontItem->Enabled);
  EXPECT_TRUE(f.exitItem->Enabled);
  for (MenuItem* item : {f.copySelectionItem, f.saveSelectionMenu, f.invertColorsItem, f.filmMenu,
                         f.mirrorMenu, f.actualSizeItem, f.compactLensMenu, f.zoomMenu})
    EXPECT_FALSE(item->Enabled);

  ChangeScreen(0x00102030);
  desktop.foreground = nullptr;
  const long shots = Captures();
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Choose({"hideRestoreItem"})); };  // from the icon's menu
  Window().RightClick({300, 250});  // (the simulated menu opens wherever it is asked to)
  EXPECT_EQ(desktop.sleptMs, 100);
  EXPECT_EQ(Captures(), shots + 1);
  EXPECT_FALSE(State().lensHidden);
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_FALSE(desktop.applicationWindowShown);
  EXPECT_EQ(desktop.foreground, &Window());
  EXPECT_EQ(f.hideRestoreItem->Caption, "画面から隠す(&H)");
  for (MenuItem* item : {f.copySelectionItem, f.saveSelectionMenu, f.invertColorsItem, f.filmMenu,
                         f.mirrorMenu, f.compactLensMenu, f.zoomMenu, f.actualSizeItem})
    EXPECT_TRUE(item->Enabled);
  // The block under the window copied from the new shot, below the outer corner by the non-client height.
  EXPECT_EQ(f.View().At(5, 5), ScreenPixel(265, 212) ^ 0x00102030);
}

TEST_F(HideAndRefresh, WithNoNotificationAreaTheHiddenLensIsMinimisedAndTheDesktopBringsItBack) {
  LensWindow& f = StartInLensMode();
  desktop.notificationArea = false;
  EXPECT_TRUE(Window().PressKey({vk::Escape}));
  EXPECT_TRUE(State().lensHidden);
  EXPECT_FALSE(Window().IsVisible());
  EXPECT_TRUE(Window().IsMinimized());
  EXPECT_EQ(f.hideRestoreItem->Caption, "復帰");

  ChangeScreen(0x00102030);
  const long shots = Captures();
  Window().UserRestores();  // its taskbar entry
  EXPECT_EQ(desktop.sleptMs, 100);
  EXPECT_EQ(Captures(), shots + 1);
  EXPECT_FALSE(State().lensHidden);
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_FALSE(Window().IsMinimized());
  EXPECT_EQ(f.hideRestoreItem->Caption, "画面から隠す(&H)");
  EXPECT_EQ(f.View().At(5, 5), ScreenPixel(265, 212) ^ 0x00102030) << "the view from the new shot";

  // The refresh's own hiding is never a minimising: the lens is back in two seconds.
  desktop.foreground = nullptr;
  desktop.FireTimers();
  EXPECT_FALSE(Window().IsMinimized());
  EXPECT_TRUE(Window().IsVisible());
}

TEST_F(HideAndRefresh, RestoreAtActualSizeLeavesActualSizeGreyedAndPaintsTheFilm) {
  LensWindow& f = StartInLensMode();
  f.ChooseLimeFilm();
  f.HideOrRestore();
  f.HideOrRestore();
  EXPECT_FALSE(f.actualSizeItem->Enabled);
  EXPECT_EQ(f.View().At(1, 1), PixelOf(colors::Black));
}

TEST_F(HideAndRefresh, RefreshRunsOnlyWhileAnotherProgramIsActive) {
  LensWindow& f = StartInLensMode();
  const long shots = Captures();
  desktop.FireTimers();  // the program itself is active
  EXPECT_EQ(Captures(), shots);
  desktop.applicationActive = false;
  f.ToggleStayInFront();  // always-in-front off
  desktop.FireTimers();
  EXPECT_EQ(Captures(), shots);
  f.ToggleStayInFront();
  f.HideOrRestore();  // hidden by the command
  desktop.FireTimers();
  EXPECT_EQ(Captures(), shots);
  f.HideOrRestore();
  EXPECT_EQ(Captures(), shots + 1);
}

TEST_F(HideAndRefresh, RefreshTakesTheShotWithTheLensOffTheScreen) {
  LensWindow& f = StartInLensMode();
  f.ToggleMirrorLeftRight();  // mirrored left-right; with the film below, nudged to (262, 180)
  f.ChooseYellowFilm();
  f.hideRestoreItem->Caption = "復帰";  // as a restore left it; the refresh sets it back
  desktop.applicationActive = false;
  ChangeScreen(0x00010203);
  // A tick let in while the shot is taken returns at once.
  desktop.Post([this] { desktop.FireTimers(); });
  const long shots = Captures();
  desktop.FireTimers();
  EXPECT_EQ(Captures(), shots + 1);
  EXPECT_EQ(desktop.sleptMs, 2000);
  EXPECT_TRUE(State().stayInFront);
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_EQ(desktop.foreground, &Window());
  EXPECT_FALSE(desktop.applicationWindowShown);
  EXPECT_EQ(f.hideRestoreItem->Caption, "画面から隠す(&H)");
  // The shot holds the screen without the lens, mirrored again.
  const int w = desktop.screen.Width();
  EXPECT_EQ(f.Shot().At(w - 1 - 300, 250), ScreenPixel(300, 250) ^ 0x00010203);
  // The block under the window copied at (262, 207) in the mirrored shot, then filmed.
  EXPECT_EQ(f.View().At(1, 1), PixelOf(colors::Black));
  EXPECT_EQ(f.View().At(5, 5), (ScreenPixel(w - 1 - 267, 212) ^ 0x00010203) & PixelOf(colors::Yellow));
}

TEST_F(HideAndRefresh, ARefreshInTheAboutStateEnablesCopyAndSave) {
  LensWindow& f = Start();
  desktop.applicationActive = false;
  desktop.FireTimers();
  EXPECT_TRUE(f.copySelectionItem->Enabled);
  EXPECT_TRUE(f.saveSelectionMenu->Enabled);
  EXPECT_FALSE(f.hideRestoreItem->Enabled);
  EXPECT_FALSE(f.invertColorsItem->Enabled);
}

TEST_F(HideAndRefresh, RestoreDoesNotMirrorTheNewShotButTheNextRefreshDoes) {
  LensWindow& f = StartInLensMode();
  f.ToggleMirrorLeftRight();
  f.HideOrRestore();
  f.HideOrRestore();
  EXPECT_TRUE(State().mirroredLeftRight);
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
    LensWindow& f = StartInLensMode();
    f.ZoomToHeight(276);               // magnified: a reseat would show another part of the shot
    f.ToggleMirrorLeftRight();  // mirrored left-right
    f.ChooseYellowFilm();       // yellow film
    if (c.restore) f.HideOrRestore();
    const Picture shot = f.Shot(), view = f.View();
    const LensState before = State();
    ChangeScreen(0x00405060);
    desktop.refusesShots = true;
    if (c.restore) {
      f.HideOrRestore();
    } else {
      desktop.applicationActive = false;
      desktop.FireTimers();
    }
    EXPECT_EQ(std::count(desktop.log.begin(), desktop.log.end(), "screen capture refused"), 1);
    EXPECT_TRUE(reference::SamePixels(f.Shot(), shot));
    EXPECT_TRUE(reference::SamePixels(f.View(), view));
    EXPECT_TRUE(State().mirroredLeftRight);
    EXPECT_EQ(State().shotWidth, before.shotWidth);
    EXPECT_EQ(State().viewLeft, before.viewLeft);
    // Back on the screen, in front, every command as before the shot.
    EXPECT_TRUE(Window().IsVisible());
    EXPECT_EQ(desktop.foreground, &Window());
    EXPECT_TRUE(State().stayInFront);
    EXPECT_FALSE(State().lensHidden);
    EXPECT_EQ(f.hideRestoreItem->Caption, "画面から隠す(&H)");
    for (MenuItem* item : {f.copySelectionItem, f.saveSelectionMenu, f.invertColorsItem, f.filmMenu,
                           f.mirrorMenu, f.compactLensMenu, f.zoomMenu, f.actualSizeItem})
      EXPECT_TRUE(item->Enabled);
    // The next shot the desktop gives is taken as usual, mirrored by the refresh.
    desktop.refusesShots = false;
    desktop.applicationActive = false;
    desktop.FireTimers();
    EXPECT_EQ(f.Shot().At(desktop.screen.Width() - 11, 10), ScreenPixel(10, 10) ^ 0x00405060);
  }
}

// A capture the desktop refuses is told once for a run of refusals; the
// lens keeps its shot, grey when none was ever taken.
TEST_F(HideAndRefresh, RefusalsAreToldOnceARunAndAShotNeverTakenIsGrey) {
  desktop.refusesShots = true;
  LensWindow& f = Start();  // the first shot refused
  const std::vector<std::string> box{"画面を取り込めません."};
  EXPECT_EQ(desktop.errorBoxes, box);
  EXPECT_EQ(f.Shot().At(10, 10), Pixel(0x00808080));
  desktop.applicationActive = false;
  desktop.FireTimers();  // refused again: no second box
  EXPECT_EQ(desktop.errorBoxes, box);
  desktop.refusesShots = false;
  desktop.FireTimers();  // taken
  EXPECT_EQ(f.Shot().At(10, 10), ScreenPixel(10, 10));
  desktop.refusesShots = true;
  desktop.FireTimers();  // a new run of refusals: a box, the shot kept
  EXPECT_EQ(desktop.errorBoxes.size(), 2u);
  EXPECT_EQ(f.Shot().At(10, 10), ScreenPixel(10, 10));
  EXPECT_EQ(std::count(desktop.log.begin(), desktop.log.end(), "screen capture refused"), 3);
}

TEST_F(HideAndRefresh, ARefusedRefreshInTheAboutStateEnablesNothing) {
  LensWindow& f = Start();
  desktop.refusesShots = true;
  desktop.applicationActive = false;
  desktop.FireTimers();
  EXPECT_FALSE(f.copySelectionItem->Enabled);
  EXPECT_FALSE(f.saveSelectionMenu->Enabled);
  EXPECT_TRUE(State().stayInFront);
  EXPECT_TRUE(Window().IsVisible());
}

TEST_F(HideAndRefresh, IconClickBringsOnlyAShownLensToTheFront) {
  LensWindow& f = StartInLensMode();
  desktop.foreground = nullptr;
  f.HideOrRestore();
  f.TrayIconClicked();
  EXPECT_EQ(desktop.foreground, nullptr);
  f.HideOrRestore();
  desktop.foreground = nullptr;
  f.TrayIconClicked();
  EXPECT_EQ(desktop.foreground, &Window());
}

}  // namespace
}  // namespace vz
