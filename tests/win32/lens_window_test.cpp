// The lens window on the real desktop (Wine): geometry, the first shot, and
// what the view area shows after OK and a move.
#include <memory>
#include <stdexcept>
#include <string>

#include "error_box_reader.h"
#include "platform/errors.h"
#include "real_lens.h"

namespace vz {
namespace {

using test::BackdropPixel;

class LensWindowTest : public test::RealLens {
 protected:
  void SetUp() override {
    RealLens::SetUp();
    test::Pump(200);
  }
};

TEST_F(LensWindowTest, OpensAtItsDesignPlaceWithTheDesignSystemsFrame) {
  RECT outer, client;
  GetWindowRect(Hwnd(), &outer);
  GetClientRect(Hwnd(), &client);
  EXPECT_EQ(outer.left, 260);
  EXPECT_EQ(outer.top, 180);
  EXPECT_EQ(outer.right - outer.left, 300);
  EXPECT_EQ(outer.bottom - outer.top, 200);
  EXPECT_EQ(client.right, 292);
  EXPECT_EQ(client.bottom, 173);
  EXPECT_EQ(State().nonClientWidth, 8);
  EXPECT_EQ(State().nonClientHeight, 27);
  EXPECT_EQ(State().startHeight, 200);
  EXPECT_TRUE(IsWindowVisible(Hwnd()));
  // Owned by the hidden application window: no taskbar button of its own.
  EXPECT_EQ(GetWindow(Hwnd(), GW_OWNER), desktop.ApplicationWindow());
  EXPECT_FALSE(GetWindowLongA(Hwnd(), GWL_STYLE) & WS_SYSMENU);
  char title[64] = {};
  GetWindowTextA(desktop.ApplicationWindow(), title, sizeof title);
  EXPECT_STREQ(title, "Vizzel");
}

TEST_F(LensWindowTest, PutsTheCursorOnTheCentreOfOk) {
  RECT button;
  GetWindowRect(Window().ButtonHandle(), &button);
  EXPECT_EQ(button.right - button.left, 50);
  EXPECT_EQ(button.bottom - button.top, 25);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, button.left + 25);
  EXPECT_EQ(cursor.y, button.top + 12);
}

TEST_F(LensWindowTest, TheFirstShotDoesNotContainTheLens) {
  const Picture& shot = form->Shot();
  for (POINT p : {POINT{260, 180}, POINT{300, 250}, POINT{559, 379}, POINT{401, 343}}) {
    EXPECT_EQ(shot.At(p.x, p.y), BackdropPixel(p.x, p.y)) << p.x << "," << p.y;
  }
  // The screen itself shows the lens there now.
  const Picture screen = test::GrabScreen();
  EXPECT_NE(screen.At(300, 250), BackdropPixel(300, 250));
}

TEST_F(LensWindowTest, AboutPanelThenOkAndAMoveShowTheShotInTheViewArea) {
  Picture screen = test::GrabScreen();
  EXPECT_EQ(screen.At(264 + 10, 203 + 10), PixelOf(0x00CCEEFF));  // the about panel
  // Enter reaches the focused OK button through the program's key routing.
  PostMessageA(Window().ButtonHandle(), WM_KEYDOWN, VK_RETURN, 0);
  desktop.ProcessMessages();
  EXPECT_TRUE(form->viewImage.Visible());
  form->SetBounds(400, 300, 300, 200);
  test::Pump(300);
  EXPECT_EQ(State().viewLeft, 404);
  EXPECT_EQ(State().viewTop, 323);
  screen = test::GrabScreen();
  for (POINT p : {POINT{0, 0}, POINT{289, 0}, POINT{0, 170}, POINT{289, 170}, POINT{123, 77}}) {
    EXPECT_EQ(screen.At(404 + 1 + p.x, 323 + 1 + p.y), BackdropPixel(404 + p.x, 323 + p.y))
        << p.x << "," << p.y;
  }
}

TEST_F(LensWindowTest, TheViewIsStretchedNearestNeighbourOverTheViewArea) {
  form->EnterLensMode();
  form->ZoomToHeight(276);                     // 414 x 276: client 406 x 249, view area 404 x 247
  form->SetBounds(300, 250, 414, 276);  // client area at (304, 273)
  test::Pump(200);
  const Picture screen = test::GrabScreen();
  const Point origin = form->Window().ClientOrigin();
  for (Point p : {Point{0, 0}, Point{1, 1}, Point{2, 2}, Point{200, 100}, Point{403, 246}}) {
    const int sx = (2 * p.x + 1) * 290 / (2 * 404), sy = (2 * p.y + 1) * 171 / (2 * 247);
    EXPECT_EQ(screen.At(origin.x + 1 + p.x, origin.y + 1 + p.y),
              test::BackdropPixel(State().viewLeft + sx, State().viewTop + sy))
        << p.x << "," << p.y;
  }
  test::KeepScreenshot(screen, "magnified_2x");
}

TEST_F(LensWindowTest, AFailingHandlerShowsTheErrorBoxAndTheProgramGoesOn) {
  test::ErrorBoxReader::Start();
  application.Dispatch([] { throw std::runtime_error("ｼｽﾃﾑ ﾘｿｰｽが足りません"); });
  EXPECT_EQ(test::ErrorBoxReader::text, "ｼｽﾃﾑ ﾘｿｰｽが足りません.");
  EXPECT_EQ(test::ErrorBoxReader::caption, "Vizzel");
  EXPECT_TRUE(IsWindowVisible(Hwnd()));
}

// A window the system will not make (here: its owner is gone) is reported
// with the out-of-resources text; the program's start shows it and ends.
TEST(LensWindowCreation, AWindowTheSystemWillNotMakeIsReported) {
  struct Unheard : WindowEvents {
    void Attach(NativeWindow&) override {}
    void Moved(Point) override {}
    void Resized() override {}
    void QueryTrackSize(TrackSize&) override {}
    bool KeyDown(const KeyPress&) override { return false; }
    void ContextMenu(Point) override {}
    void ButtonClicked() override {}
    void CloseRequested() override {}
    void RestoreRequested() override {}
  } events;
  Win32Desktop desktop(GetModuleHandleA(nullptr));
  DestroyWindow(desktop.ApplicationWindow());
  std::string reported = "nothing";
  try {
    desktop.CreateFormWindow({Rect::FromSize(260, 180, 300, 200), "lens"}, events);
  } catch (const std::runtime_error& e) {
    reported = e.what();
  }
  EXPECT_EQ(reported, kOutOfResourcesText);
}

}  // namespace
}  // namespace vz
