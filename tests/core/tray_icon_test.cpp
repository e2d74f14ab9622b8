// The notification-area icon component, and the program's icon.
#include <stdexcept>
#include <thread>

#include "app/program.h"
#include "lens_fixture.h"

namespace vz {
namespace {

// Drives the tray icon component as the shell would: mouse messages go to the desktop's notify
// callback with an icon's identifier, and the tests look at the handlers run, the menus shown and
// the shell calls recorded. The fixture starts the whole program, whose own icon holds identifier
// 1, so a test's first icon gets 2. A left click is not delivered at once: the release starts a
// timed wait and the click comes after it, so a test must call FinishWaits before it checks for
// clicks. The last two tests run ProgramMain on a desktop of their own.
constexpr TrayMouse kMove = TrayMouse::Move, kLeftDown = TrayMouse::LeftDown, kLeftUp = TrayMouse::LeftUp,
                    kLeftDouble = TrayMouse::LeftDouble, kRightDown = TrayMouse::RightDown,
                    kRightUp = TrayMouse::RightUp;

class TrayIconTest : public LensTest {
 protected:
  // The double-click time is set before the start; with the 50 ms added to it, a click wait lasts
  // 150 ms.
  void SetUp() override {
    LensTest::SetUp();
    desktop.doubleClickTime = 100;
    Start();
  }
  // The caller owns the icon, and destroying it also takes it out of the registry. The picture has
  // to be set before the icon is shown, because an icon without one stays hidden.
  std::unique_ptr<TrayIcon> MakeIcon(bool show = true) {
    auto icon = std::make_unique<TrayIcon>(trayIcons, *form);
    icon->SetIcon(IconArt::Lens);
    icon->SetVisible(show);
    return icon;
  }
  // Calls the callback directly, so menus and mouse handlers have run when this returns; only
  // click waits are still open.
  void Send(int id, std::initializer_list<TrayMouse> events) {
    for (TrayMouse e : events) desktop.notifyCallback(id, e);
  }
  // Lets a click wait end and its hand-over run.
  void FinishWaits() {
    const TrayCallbackRouter* window = trayIcons.Router();
    // Both conditions are needed: once a wait has ended it is no longer counted, but its hand-over
    // may still be in the queue.
    while (window->WaitsRunning() > 0 || desktop.WaitForMessage(0)) {
      desktop.WaitForMessage(20);
      desktop.ProcessMessages();
    }
  }
  std::vector<std::string> events;
  // Both handlers append to one list, so it shows their order as well as their number.
  void Record(TrayIcon& icon) {
    icon.OnClick = [this](TrayIcon&) { events.push_back("click"); };
    icon.OnDblClick = [this](TrayIcon&) { events.push_back("double"); };
  }
};

TEST_F(TrayIconTest, TheProgramsIconIsAddedWhileTheWindowLoads) {
  ASSERT_FALSE(desktop.notifyCalls.empty());
  const auto& add = desktop.notifyCalls.front();
  EXPECT_EQ(add.action, NotifyAction::Add);
  EXPECT_EQ(add.data.id, 1);
  EXPECT_EQ(add.data.callbackMessage, 0x04C8u);
  EXPECT_EQ(add.data.fields, kNotifyMessage | kNotifyIcon | kNotifyTip);
  EXPECT_EQ(add.data.tip, "Vizzel（右ｸﾘｯｸでﾒﾆｭｰ表示）");
  EXPECT_TRUE(add.data.hasIcon);
  EXPECT_EQ(add.data.icon, IconArt::Program);
  EXPECT_TRUE(form->trayIcon->IconAdded());
  // A single call means that the picture and tip were in place before the icon was added, with no
  // Modify afterwards.
  EXPECT_EQ(desktop.notifyCalls.size(), 1u);
}

TEST_F(TrayIconTest, RightButtonOpensTheCommandMenuAtTheMouseAfterBringingTheLensForward) {
  desktop.cursor = {1200, 790};
  desktop.foreground = nullptr;
  form->EnterLensMode();
  form->HideOrRestore();  // the icon's menu is the only way back to a hidden lens
  // Set before the button is pressed, because the menu runs inside Send and the choice has to be
  // made there.
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Choose({"hideRestoreItem"})); };
  Send(1, {kRightDown, kRightUp});
  EXPECT_EQ(desktop.menusShown.back(), (Point{1200, 790}));
  EXPECT_FALSE(State().lensHidden);
}

TEST_F(TrayIconTest, IdentifiersCountUpAndOnlyTheNewestIsGivenAgain) {
  auto second = MakeIcon(), third = MakeIcon();
  EXPECT_EQ(second->Id(), 2);
  EXPECT_EQ(third->Id(), 3);
  third.reset();
  EXPECT_EQ(MakeIcon()->Id(), 3);  // made and gone again
  // This one gets 3, since the icon made on the line above is already gone. While 3 is in use the
  // next number is 4, even after 2 has ended.
  auto fourth = MakeIcon();
  second.reset();
  EXPECT_EQ(MakeIcon()->Id(), 4);  // the gap of 2 stays
  fourth.reset();
  EXPECT_EQ(trayIcons.Entries().size(), 1u);
}

TEST_F(TrayIconTest, AHundredAndFirstIconFails) {
  std::vector<std::unique_ptr<TrayIcon>> icons;
  while (trayIcons.Entries().size() < 100) icons.push_back(MakeIcon(false));
  // The program's own icon counts, so 99 hidden ones fill the registry. This is a copy, to show
  // that the failed attempt leaves no entry behind.
  const auto before = trayIcons.Entries();
  try {
    MakeIcon(false);
    FAIL();
  } catch (const TrayIconError& e) {
    EXPECT_STREQ(e.what(), "タスクトレイにアイコンを登録できません。");
  }
  EXPECT_EQ(trayIcons.Entries(), before);
}

TEST_F(TrayIconTest, PropertiesAndTheShellCallsTheyMake) {
  auto icon = MakeIcon();
  const std::size_t calls = desktop.notifyCalls.size();
  // The tip is cut to 62 bytes before it is compared with the old one, which is why the longer
  // text below makes no call.
  icon->SetTip(std::string(70, 'a'));
  EXPECT_EQ(icon->Tip().size(), 62u);
  EXPECT_EQ(desktop.notifyCalls.size(), calls + 1);
  EXPECT_EQ(desktop.notifyCalls.back().action, NotifyAction::Modify);
  icon->SetTip(std::string(80, 'a'));  // the same 62 bytes: no call
  EXPECT_EQ(desktop.notifyCalls.size(), calls + 1);
  // A cut inside a double-byte character keeps the first byte.
  icon->SetTip(std::string(61, 'b') + "表");
  // 61 + 1 = 62; a cut at a character boundary would leave 61.
  EXPECT_EQ(icon->Tip().size(), 62u);
  icon->SetTip("");
  // An empty tip drops the tip flag from the fields and does not send an empty text.
  EXPECT_EQ(desktop.notifyCalls.back().data.fields, kNotifyMessage | kNotifyIcon);
  // No picture: hidden, and nothing added until a picture comes.
  icon->SetIcon(std::nullopt);
  EXPECT_EQ(desktop.notifyCalls.back().action, NotifyAction::Delete);
  EXPECT_FALSE(icon->Visible());
  EXPECT_FALSE(icon->IconAdded());
  const std::size_t afterDelete = desktop.notifyCalls.size();
  icon->SetVisible(true);
  EXPECT_FALSE(icon->Visible());
  EXPECT_EQ(desktop.notifyCalls.size(), afterDelete);
  // Off and on again: removed and added under the same identifier.
  icon->SetIcon(IconArt::Program);
  icon->SetVisible(true);
  icon->SetVisible(false);
  icon->SetVisible(true);
  // A reference, not a copy, so it also sees the call made when the icon is destroyed below.
  const auto& last = desktop.notifyCalls;
  EXPECT_EQ(last[last.size() - 2].action, NotifyAction::Delete);
  EXPECT_EQ(last.back().action, NotifyAction::Add);
  EXPECT_EQ(last.back().data.id, icon->Id());
  // Destroying a shown icon removes it.
  const int id = icon->Id();
  icon.reset();
  EXPECT_EQ(last.back().action, NotifyAction::Delete);
  EXPECT_EQ(last.back().data.id, id);
}

TEST_F(TrayIconTest, ARefusedAddFailsAndLeavesTheIconWanted) {
  desktop.notifyRefuses = true;
  // Built by hand, because MakeIcon would pass on the exception from SetVisible and return no icon
  // to look at.
  auto icon = std::make_unique<TrayIcon>(trayIcons, *form);
  icon->SetIcon(IconArt::Lens);
  EXPECT_THROW(icon->SetVisible(true), TrayIconError);
  // Visible holds what was asked for and IconAdded what the shell accepted. A missing picture is
  // different: there Visible itself stays false.
  EXPECT_TRUE(icon->Visible());
  EXPECT_FALSE(icon->IconAdded());
}

TEST_F(TrayIconTest, SingleDoubleAndTripleClicks) {
  auto icon = MakeIcon();
  Record(*icon);
  const int id = icon->Id();
  // Taken before the release is sent, so the time measured cannot come out shorter than the wait.
  const auto released = std::chrono::steady_clock::now();
  Send(id, {kLeftDown, kLeftUp});
  EXPECT_TRUE(events.empty());  // not before the wait ends
  FinishWaits();
  EXPECT_EQ(events, (std::vector<std::string>{"click"}));
  // The wait is the double-click time and 50 ms more.
  EXPECT_GE(std::chrono::steady_clock::now() - released, std::chrono::milliseconds(150));

  events.clear();
  // The double click arrives while the first click is waiting and cancels it; the release after it
  // starts no new click.
  Send(id, {kLeftDown, kLeftUp, kLeftDouble, kLeftUp});
  FinishWaits();
  EXPECT_EQ(events, (std::vector<std::string>{"double"}));

  events.clear();
  // The third press comes as a plain left down, so it begins a click of its own, which is
  // delivered after the double.
  Send(id, {kLeftDown, kLeftUp, kLeftDouble, kLeftUp, kLeftDown, kLeftUp});
  FinishWaits();
  EXPECT_EQ(events, (std::vector<std::string>{"double", "click"}));
}

TEST_F(TrayIconTest, MouseUpHandlersAndDisabledIconsGetNoClick) {
  auto icon = MakeIcon();
  Record(*icon);
  std::vector<int> ups;
  icon->OnMouseUp = [&](TrayIcon&, MouseButton, int shift, int, int) { ups.push_back(shift); };
  // With an OnMouseUp handler set, the release goes to it and gives no click. The shift value
  // names the button released.
  Send(icon->Id(), {kLeftDown, kLeftUp, kRightUp});
  FinishWaits();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ups, (std::vector<int>{kLeftButtonDown, kRightButtonDown}));

  icon->OnMouseUp = nullptr;
  Send(icon->Id(), {kLeftDown, kLeftUp});
  // The click was already pending; it is dropped because the icon is disabled when the wait ends.
  icon->SetEnabled(false);  // while the wait runs
  FinishWaits();
  EXPECT_TRUE(events.empty());
  Send(icon->Id(), {kLeftDown, kLeftUp});
  // A press on a disabled icon still leaves it the router's active icon, but no click becomes
  // pending.
  EXPECT_EQ(trayIcons.Router()->ActiveIcon, icon.get());
  EXPECT_FALSE(icon->ClickPending);
}

TEST_F(TrayIconTest, UnknownIdentifiersAndOtherMessagesDoNothing) {
  auto icon = MakeIcon();
  Record(*icon);
  int moves = 0;
  icon->OnMouseMove = [&](TrayIcon&, int, int, int) { ++moves; };
  Send(99, {kLeftDown, kLeftUp, kMove});
  Send(icon->Id(), {TrayMouse::Other, TrayMouse::Other});  // a middle double click, a balloon's notice
  FinishWaits();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(moves, 0);
  EXPECT_FALSE(icon->ClickPending);
  // The same handler now counts one move, so the zero above was not due to a handler that is never
  // called.
  Send(icon->Id(), {kMove});
  EXPECT_EQ(moves, 1);
}

TEST_F(TrayIconTest, AutoPopupOffGivesTheMouseDownInstead) {
  auto icon = MakeIcon();
  PopupMenu menu(desktop);
  icon->SetRightButtonMenu(&menu);
  std::vector<MouseButton> downs;
  icon->OnMouseDown = [&](TrayIcon&, MouseButton b, int, int, int) { downs.push_back(b); };
  Send(icon->Id(), {kRightDown});
  // With AutoPopup on, the menu takes the press and OnMouseDown is not called.
  EXPECT_EQ(desktop.menusShown.size(), 1u);
  EXPECT_TRUE(downs.empty());
  icon->AutoPopup = false;
  // The menu is still set, but the right press now goes to the handler, as does the middle one.
  Send(icon->Id(), {kRightDown, TrayMouse::MiddleDown});
  EXPECT_EQ(desktop.menusShown.size(), 1u);
  EXPECT_EQ(downs, (std::vector<MouseButton>{MouseButton::Right, MouseButton::Middle}));
}

// The removal notice: a menu that goes away clears the icon's references to
// it, and an icon that goes away first is not told of the menu's end.
TEST_F(TrayIconTest, AMenuThatGoesAwayLeavesNoReference) {
  auto icon = MakeIcon();
  auto menu = std::make_unique<PopupMenu>(desktop);
  PopupMenu other(desktop);
  // One menu serves both buttons, so its end has to clear two references.
  icon->SetLeftButtonMenu(menu.get());
  icon->SetRightButtonMenu(menu.get());
  menu.reset();
  EXPECT_EQ(icon->LeftButtonMenu(), nullptr);
  EXPECT_EQ(icon->RightButtonMenu(), nullptr);
  Send(icon->Id(), {kRightDown});
  EXPECT_TRUE(desktop.menusShown.empty());
  icon->SetRightButtonMenu(&other);
  icon.reset();
  // `other` ends after the icon: it must not notify the destroyed icon (ASan would see it).
}

TEST_F(TrayIconTest, AFailingHandlerIsReportedLikeAnyOther) {
  auto icon = MakeIcon();
  icon->OnMouseMove = [](TrayIcon&, int, int, int) { throw std::runtime_error("boom"); };
  // The exception does not come out of Send: it ends in an error box, with the final stop added.
  Send(icon->Id(), {kMove});
  EXPECT_EQ(desktop.errorBoxes, (std::vector<std::string>{"boom."}));
}

TEST_F(TrayIconTest, AClickOnTheProgramsIconBringsAShownLensForward) {
  desktop.foreground = nullptr;
  // Identifier 1 is the program's icon. The lens is not hidden here, so the click only has to
  // bring it forward.
  Send(1, {kLeftDown, kLeftUp});
  FinishWaits();
  EXPECT_EQ(desktop.foreground, &Window());
}

TEST(TrayIconProgram, ARefusedIconEndsTheProgramAtStartUp) {
  SimDesktop desktop;
  desktop.notifyRefuses = true;
  EXPECT_EQ(ProgramMain(desktop), 1);
  ASSERT_EQ(desktop.errorBoxes.size(), 1u);
  // The text already ends in a full-width stop, but that sorts after the plain one, so another is
  // added.
  EXPECT_EQ(desktop.errorBoxes[0], "タスクトレイにアイコンを登録できません。.");
}

TEST(TrayIconProgram, ExitRemovesTheIcon) {
  SimDesktop desktop;
  LensWindow* lens = nullptr;
  // Posted in two steps: the outer message can run during start-up, while lens is still null, and
  // the inner one waits for the loop.
  desktop.Post([&desktop, &lens] { desktop.Post([&lens] { lens->ExitProgram(); }); });
  EXPECT_EQ(ProgramMain(desktop, [&lens](LensWindow& built) { lens = &built; }), 0);
  EXPECT_EQ(desktop.notifyCalls.back().action, NotifyAction::Delete);
}

}  // namespace
}  // namespace vz
