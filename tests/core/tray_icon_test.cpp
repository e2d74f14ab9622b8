// The notification-area icon component, and the program's icon.
#include <stdexcept>
#include <thread>

#include "app/program.h"
#include "lens_fixture.h"

namespace vz {
namespace {

constexpr int kMove = 512, kLeftDown = 513, kLeftUp = 514, kLeftDouble = 515, kRightDown = 516,
              kRightUp = 517;

class TrayIcon : public LensTest {
 protected:
  void SetUp() override {
    LensTest::SetUp();
    desktop.doubleClickTime = 100;
    Start();
  }
  std::unique_ptr<TTrayIcon> MakeIcon(bool show = true) {
    auto icon = std::make_unique<TTrayIcon>(trayIcons, *form);
    icon->SetIcon(IconArt::Lens);
    icon->SetVisible(show);
    return icon;
  }
  void Send(int id, std::initializer_list<int> messages) {
    for (int m : messages) desktop.notifyCallback(id, m);
  }
  // Lets a click wait end and its hand-over run.
  void FinishWaits() {
    const TCallbackWindow* window = trayIcons.CallbackWindow();
    while (window->WaitsRunning() > 0 || desktop.WaitForMessage(0)) {
      desktop.WaitForMessage(20);
      desktop.ProcessMessages();
    }
  }
  std::vector<std::string> events;
  void Record(TTrayIcon& icon) {
    icon.OnClick = [this](TTrayIcon&) { events.push_back("click"); };
    icon.OnDblClick = [this](TTrayIcon&) { events.push_back("double"); };
  }
};

TEST_F(TrayIcon, TheProgramsIconIsAddedWhileTheWindowLoads) {
  ASSERT_FALSE(desktop.notifyCalls.empty());
  const auto& add = desktop.notifyCalls.front();
  EXPECT_EQ(add.action, NotifyAction::Add);
  EXPECT_EQ(add.data.id, 1);
  EXPECT_EQ(add.data.callbackMessage, 0x04C8u);
  EXPECT_EQ(add.data.flags, 7u);
  EXPECT_EQ(add.data.tip, "Vizzel（右ｸﾘｯｸでﾒﾆｭｰ表示）");
  EXPECT_TRUE(add.data.hasIcon);
  EXPECT_EQ(add.data.icon, IconArt::Program);
  EXPECT_TRUE(form->trayIcon->IconAdded());
  EXPECT_EQ(desktop.notifyCalls.size(), 1u);
}

TEST_F(TrayIcon, RightButtonOpensTheCommandMenuAtTheMouseAfterBringingTheLensForward) {
  desktop.cursor = {1200, 790};
  desktop.foreground = nullptr;
  form->EnterLensMode();
  form->HideOrRestore();  // the icon's menu is the only way back to a hidden lens
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Choose({"hideRestoreItem"})); };
  Send(1, {kRightDown, kRightUp});
  EXPECT_EQ(desktop.menusShown.back(), (Point{1200, 790}));
  EXPECT_FALSE(lensState.lensHidden);
}

TEST_F(TrayIcon, IdentifiersCountUpAndOnlyTheNewestIsGivenAgain) {
  auto second = MakeIcon(), third = MakeIcon();
  EXPECT_EQ(second->IconID(), 2);
  EXPECT_EQ(third->IconID(), 3);
  third.reset();
  EXPECT_EQ(MakeIcon()->IconID(), 3);  // made and gone again
  auto fourth = MakeIcon();
  second.reset();
  EXPECT_EQ(MakeIcon()->IconID(), 4);  // the gap of 2 stays
  fourth.reset();
  EXPECT_EQ(trayIcons.Entries().size(), 1u);
}

TEST_F(TrayIcon, AHundredAndFirstIconFails) {
  std::vector<std::unique_ptr<TTrayIcon>> icons;
  while (trayIcons.Entries().size() < 100) icons.push_back(MakeIcon(false));
  const auto before = trayIcons.Entries();
  try {
    MakeIcon(false);
    FAIL();
  } catch (const EOutOfMemory& e) {
    EXPECT_STREQ(e.what(), "タスクトレイにアイコンを登録できません。");
  }
  EXPECT_EQ(trayIcons.Entries(), before);
}

TEST_F(TrayIcon, PropertiesAndTheShellCallsTheyMake) {
  auto icon = MakeIcon();
  const std::size_t calls = desktop.notifyCalls.size();
  icon->SetTipHelp(std::string(70, 'a'));
  EXPECT_EQ(icon->TipHelp().size(), 62u);
  EXPECT_EQ(desktop.notifyCalls.size(), calls + 1);
  EXPECT_EQ(desktop.notifyCalls.back().action, NotifyAction::Modify);
  icon->SetTipHelp(std::string(80, 'a'));  // the same 62 bytes: no call
  EXPECT_EQ(desktop.notifyCalls.size(), calls + 1);
  // A cut inside a double-byte character keeps the first byte.
  icon->SetTipHelp(std::string(61, 'b') + "表");
  EXPECT_EQ(icon->TipHelp().size(), 62u);
  icon->SetTipHelp("");
  EXPECT_EQ(desktop.notifyCalls.back().data.flags, 3u);
  icon->SetAnimateRate(50);
  EXPECT_EQ(icon->AnimateRate(), 100);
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
  const auto& last = desktop.notifyCalls;
  EXPECT_EQ(last[last.size() - 2].action, NotifyAction::Delete);
  EXPECT_EQ(last.back().action, NotifyAction::Add);
  EXPECT_EQ(last.back().data.id, icon->IconID());
  // Destroying a shown icon removes it.
  const int id = icon->IconID();
  icon.reset();
  EXPECT_EQ(last.back().action, NotifyAction::Delete);
  EXPECT_EQ(last.back().data.id, id);
}

TEST_F(TrayIcon, ARefusedAddFailsAndLeavesTheIconWanted) {
  desktop.notifyRefuses = true;
  auto icon = std::make_unique<TTrayIcon>(trayIcons, *form);
  icon->SetIcon(IconArt::Lens);
  EXPECT_THROW(icon->SetVisible(true), EOutOfMemory);
  EXPECT_TRUE(icon->Visible());
  EXPECT_FALSE(icon->IconAdded());
}

TEST_F(TrayIcon, SingleDoubleAndTripleClicks) {
  auto icon = MakeIcon();
  Record(*icon);
  const int id = icon->IconID();
  const auto released = std::chrono::steady_clock::now();
  Send(id, {kLeftDown, kLeftUp});
  EXPECT_TRUE(events.empty());  // not before the wait ends
  FinishWaits();
  EXPECT_EQ(events, (std::vector<std::string>{"click"}));
  // The wait is the double-click time and 50 ms more.
  EXPECT_GE(std::chrono::steady_clock::now() - released, std::chrono::milliseconds(150));

  events.clear();
  Send(id, {kLeftDown, kLeftUp, kLeftDouble, kLeftUp});
  FinishWaits();
  EXPECT_EQ(events, (std::vector<std::string>{"double"}));

  events.clear();
  Send(id, {kLeftDown, kLeftUp, kLeftDouble, kLeftUp, kLeftDown, kLeftUp});
  FinishWaits();
  EXPECT_EQ(events, (std::vector<std::string>{"double", "click"}));
}

TEST_F(TrayIcon, MouseUpHandlersAndDisabledIconsGetNoClick) {
  auto icon = MakeIcon();
  Record(*icon);
  std::vector<int> ups;
  icon->OnMouseUp = [&](TTrayIcon&, TMouseButton, int shift, int, int) { ups.push_back(shift); };
  Send(icon->IconID(), {kLeftDown, kLeftUp, kRightUp});
  FinishWaits();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ups, (std::vector<int>{ssLeft, ssRight}));

  icon->OnMouseUp = nullptr;
  Send(icon->IconID(), {kLeftDown, kLeftUp});
  icon->SetEnabled(false);  // while the wait runs
  FinishWaits();
  EXPECT_TRUE(events.empty());
  Send(icon->IconID(), {kLeftDown, kLeftUp});
  EXPECT_EQ(trayIcons.CallbackWindow()->ActiveIcon, icon.get());
  EXPECT_FALSE(icon->ClickPending);
}

TEST_F(TrayIcon, UnknownIdentifiersAndOtherMessagesDoNothing) {
  auto icon = MakeIcon();
  Record(*icon);
  int moves = 0;
  icon->OnMouseMove = [&](TTrayIcon&, int, int, int) { ++moves; };
  Send(99, {kLeftDown, kLeftUp, kMove});
  Send(icon->IconID(), {521, 600, 0});
  FinishWaits();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(moves, 0);
  EXPECT_FALSE(icon->ClickPending);
  Send(icon->IconID(), {kMove});
  EXPECT_EQ(moves, 1);
}

TEST_F(TrayIcon, AutoPopupOffGivesTheMouseDownInstead) {
  auto icon = MakeIcon();
  TPopupMenu menu(desktop);
  icon->SetRBPopupMenu(&menu);
  std::vector<TMouseButton> downs;
  icon->OnMouseDown = [&](TTrayIcon&, TMouseButton b, int, int, int) { downs.push_back(b); };
  Send(icon->IconID(), {kRightDown});
  EXPECT_EQ(desktop.menusShown.size(), 1u);
  EXPECT_TRUE(downs.empty());
  icon->AutoPopup = false;
  Send(icon->IconID(), {kRightDown, 519});
  EXPECT_EQ(desktop.menusShown.size(), 1u);
  EXPECT_EQ(downs, (std::vector<TMouseButton>{TMouseButton::Right, TMouseButton::Middle}));
}

// The removal notice: a menu that goes away clears the icon's references to
// it, and an icon that goes away first is not told of the menu's end.
TEST_F(TrayIcon, AMenuThatGoesAwayLeavesNoReference) {
  auto icon = MakeIcon();
  auto menu = std::make_unique<TPopupMenu>(desktop);
  TPopupMenu other(desktop);
  icon->SetLBPopupMenu(menu.get());
  icon->SetRBPopupMenu(menu.get());
  menu.reset();
  EXPECT_EQ(icon->LBPopupMenu(), nullptr);
  EXPECT_EQ(icon->RBPopupMenu(), nullptr);
  Send(icon->IconID(), {kRightDown});
  EXPECT_TRUE(desktop.menusShown.empty());
  icon->SetRBPopupMenu(&other);
  icon.reset();
  // `other` ends after the icon: it must not notify the destroyed icon (ASan would see it).
}

TEST_F(TrayIcon, AFailingHandlerIsReportedLikeAnyOther) {
  auto icon = MakeIcon();
  icon->OnMouseMove = [](TTrayIcon&, int, int, int) { throw std::runtime_error("boom"); };
  Send(icon->IconID(), {kMove});
  EXPECT_EQ(desktop.errorBoxes, (std::vector<std::string>{"boom."}));
}

TEST_F(TrayIcon, AClickOnTheProgramsIconBringsAShownLensForward) {
  desktop.foreground = nullptr;
  Send(1, {kLeftDown, kLeftUp});
  FinishWaits();
  EXPECT_EQ(desktop.foreground, &Window());
}

TEST(TrayIconProgram, ARefusedIconEndsTheProgramAtStartUp) {
  lensState = LensState{};
  SimDesktop desktop;
  desktop.notifyRefuses = true;
  EXPECT_EQ(ProgramMain(desktop), 1);
  ASSERT_EQ(desktop.errorBoxes.size(), 1u);
  EXPECT_EQ(desktop.errorBoxes[0], "タスクトレイにアイコンを登録できません。.");
  EXPECT_EQ(CurrentLensWindow, nullptr);
  lensState = LensState{};
}

TEST(TrayIconProgram, ExitRemovesTheIcon) {
  lensState = LensState{};
  SimDesktop desktop;
  desktop.Post([&desktop] { desktop.Post([] { CurrentLensWindow->ExitProgram(); }); });
  EXPECT_EQ(ProgramMain(desktop), 0);
  EXPECT_EQ(desktop.notifyCalls.back().action, NotifyAction::Delete);
  lensState = LensState{};
}

}  // namespace
}  // namespace vz
