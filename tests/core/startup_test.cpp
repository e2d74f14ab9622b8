// Start-up, the about panel, OK and exit.
#include <algorithm>
#include <stdexcept>

#include "app/program.h"
#include "lens_fixture.h"

namespace vz {
namespace {

// Starts the program on a simulated desktop and checks what that leaves behind: the window's state
// and controls, the pictures, the error boxes and the order of the log entries. Tests that call
// Start get a finished window still showing the about panel; others build the window or run
// ProgramMain themselves. Order is checked by comparing first positions in the log. An absent
// entry gets the log's size, so a comparison fails when the entry expected first is absent.
std::ptrdiff_t IndexIn(const std::vector<std::string>& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) - log.begin();
}

using StartUp = LensTest;

TEST_F(StartUp, MeasuresTheFrameAndPutsTheCursorOnOk) {
  LensWindow& f = Start();
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(260, 180, 300, 200));
  // The outer size is 300 x 200 and the client area 292 x 173, which leaves 8 and 27. The view
  // below is the client area less one pixel on each side, 290 x 171.
  EXPECT_EQ(State().nonClientWidth, 8);
  EXPECT_EQ(State().nonClientHeight, 27);
  EXPECT_EQ(State().startHeight, 200);
  EXPECT_TRUE(State().shotTaken);
  EXPECT_TRUE(State().stayInFront);
  EXPECT_FALSE(State().lensHidden);
  EXPECT_EQ(State().viewCopyMode, RasterOp::SrcCopy);
  EXPECT_EQ(State().shotWidth, 1280);
  EXPECT_EQ(State().shotHeight, 800);
  // The button at (112, 128), 50 x 25, in a client area at (264, 203).
  EXPECT_EQ(desktop.cursor, (Point{264 + 112 + 25, 203 + 128 + 12}));
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_EQ(f.backgroundPanel.Color(), ColorRef(0x00CCEEFF));
  EXPECT_FALSE(f.viewImage.Visible());
  EXPECT_EQ(f.View().Width(), 290);
  EXPECT_EQ(f.View().Height(), 171);
}

TEST_F(StartUp, TheFirstMoveComesBeforeAnyShotAndChangesNothing) {
  Start();
  // Creation reported the client area at (264, 203); no render followed.
  EXPECT_EQ(State().viewLeft, 0);
  EXPECT_EQ(State().viewTop, 0);
  const auto& log = desktop.log;
  // Each middle entry ends one comparison and begins the next, so three comparisons fix the order
  // of all four.
  EXPECT_LT(IndexIn(log, "window created"), IndexIn(log, "screen captured"));
  EXPECT_LT(IndexIn(log, "screen captured"), IndexIn(log, "application shown"));
  EXPECT_LT(IndexIn(log, "application shown"), IndexIn(log, "window shown"));
}

TEST_F(StartUp, TheShotIsTakenBeforeTheWindowIsShown) {
  LensWindow& f = Start();
  // Where the window now stands, the shot holds the bare screen.
  for (Point p : {Point{260, 180}, Point{300, 250}, Point{559, 379}}) {
    // The first and last points are the window's own corners: 260 + 300 - 1 = 559 and 180 + 200 -
    // 1 = 379.
    EXPECT_EQ(f.Shot().At(p.x, p.y), ScreenPixel(p.x, p.y));
  }
  // The desktop as drawn now differs at one of the same points, which shows that the window really
  // covers it.
  EXPECT_NE(desktop.Composite().At(300, 250), ScreenPixel(300, 250));
}

TEST_F(StartUp, TheShotUnderTheWindowIsTheBlockBelowTheOuterTopLeftByTheNonClientHeight) {
  LensWindow& f = Start();
  // Outer corner (260, 180), FrameHeight 27: the view starts at shot (260, 207).
  for (Point p : {Point{0, 0}, Point{289, 0}, Point{0, 170}, Point{289, 170}, Point{100, 50}}) {
    // The client area begins at (264, 203), so the view is taken from 4 columns left of that
    // corner and 4 rows below it.
    EXPECT_EQ(f.View().At(p.x, p.y), ScreenPixel(260 + p.x, 207 + p.y)) << p.x << "," << p.y;
  }
}

TEST_F(StartUp, OkSwitchesToLensMode) {
  LensWindow& f = Start();
  Window().PressKey({vk::Space});
  EXPECT_EQ(f.backgroundPanel.Color(), colors::Aqua);
  for (Control* c :
       std::initializer_list<Control*>{&f.aboutProgramIcon, &f.aboutLensIcon, &f.aboutNameLabel,
                                       &f.aboutVersionLabel, &f.aboutCreditLabel, &f.aboutOkButton}) {
    EXPECT_FALSE(c->Visible());
  }
  EXPECT_FALSE(f.aboutOkButton.Enabled());
  EXPECT_TRUE(f.viewImage.Visible());
  EXPECT_EQ(f.viewImage.BoundsRect(), Rect::FromSize(1, 1, 290, 171));
  // The button cannot be pressed again.
  f.backgroundPanel.SetColor(colors::Lime);
  // Lime is a marker: entering lens mode sets Aqua, so a second run of the handler would overwrite
  // it.
  Window().PressKey({vk::Return});
  Window().ClickButton();
  EXPECT_EQ(f.backgroundPanel.Color(), colors::Lime);
}

TEST_F(StartUp, EnterPressesOkAndArrowsStayWithTheButton) {
  LensWindow& f = Start();
  const Rect before = f.BoundsRect();
  // Neither key may press the button or shift the window. The Return after them shows that the
  // button still has the keyboard.
  Window().PressKey({vk::Left});
  Window().PressKey({vk::Tab});
  EXPECT_TRUE(f.aboutOkButton.Visible());
  EXPECT_EQ(f.BoundsRect(), before);
  Window().PressKey({vk::Return});
  EXPECT_TRUE(f.viewImage.Visible());
}

TEST_F(StartUp, AFailureInFinishStartupIsReportedAndEndsOnlyFinishStartup) {
  // A screen too large for the pictures: the capture fails.
  struct FailingCapture : SimDesktop {
    // The text has no final stop; the one expected in the box is added when the error is shown.
    Capture CaptureScreen(Picture&) override { throw std::runtime_error("ｼｽﾃﾑ ﾘｿｰｽが足りません"); }
  } failing;
  Application app(failing);
  app.SetTitle("Vizzel");
  TrayIconRegistry icons(failing);
  LensWindow f(app, icons);
  // Reaching this line shows that the constructor returned: the exception was reported inside it
  // and not passed on to the caller.
  ASSERT_EQ(failing.errorBoxes.size(), 1u);
  EXPECT_EQ(failing.errorBoxes[0], "ｼｽﾃﾑ ﾘｿｰｽが足りません.");
  EXPECT_EQ(failing.log.back(), "error box: Vizzel");
  EXPECT_EQ(f.lensState.nonClientWidth, 0);  // the steps after the capture did not run
}

TEST_F(StartUp, OutOfMemoryInAHandlerShowsTheOutOfResourcesText) {
  Start();
  // The exception carries no such text itself; the box shows a fixed message for this type.
  application.Dispatch([] { throw std::bad_alloc(); });
  ASSERT_EQ(desktop.errorBoxes.size(), 1u);
  EXPECT_EQ(desktop.errorBoxes[0], "ｼｽﾃﾑ ﾘｿｰｽが足りません.");
}

TEST_F(StartUp, AltF4ClosesTheProgram) {
  Start();
  Window().AskToClose();
  EXPECT_TRUE(desktop.quitRequested());
}

TEST(ErrorBox, AppendsAFullStopAfterCharactersThatSortAfterIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"abc", "abc."},    {"done.", "done."},
      {"what!", "what!"},  // "!" sorts before "."
      {"x,", "x,"},       {"ﾌｧｲﾙ a を作成できません", "ﾌｧｲﾙ a を作成できません."},
      {"", ""},
  };
  // Only the last character counts. "c" and the last Japanese character sort after the stop and
  // get one, "." equals it, and "," and "!" sort before it. An empty message has no last character
  // and stays empty.
  for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

TEST(ProgramEntry, RunsUntilExitAndHidesTheTaskbarButton) {
  SimDesktop desktop;
  LensWindow* lens = nullptr;
  // The capture at start-up lets queued messages in; these wait for the loop.
  desktop.Post([&desktop, &lens] {
    // The pointer is captured by reference because it is still null when this is queued. The
    // callback given to ProgramMain sets it, and it is read when the loop runs the lambda.
    desktop.Post([&lens] { lens->EnterLensMode(); });
    desktop.Post([&lens] { lens->ExitProgram(); });
    // Queued behind the exit, so it runs only if the loop takes one more message.
    desktop.Post([] { ADD_FAILURE() << "the loop went on after exit"; });
  });
  EXPECT_EQ(ProgramMain(desktop, [&lens](LensWindow& built) { lens = &built; }), 0);
  EXPECT_EQ(desktop.applicationTitle, "Vizzel");
  EXPECT_FALSE(desktop.applicationWindowShown);
  EXPECT_TRUE(desktop.quitRequested());
  const auto& log = desktop.log;
  // The final state alone would also fit a window that was never shown; the log proves that it was
  // shown first.
  EXPECT_LT(IndexIn(log, "application shown"), IndexIn(log, "application hidden"));
}

}  // namespace
}  // namespace vz
