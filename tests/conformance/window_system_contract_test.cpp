// The promises of platform/window_system.h that the program relies on, as
// one test source run against every backend: the simulated desktop in the
// native build, the real one under Wine in the Windows build. A promise only
// one backend keeps fails here, not in the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend.h"
#include "platform/errors.h"
#include "platform/menus.h"

namespace vz::conformance {
namespace {

constexpr Rect kBounds = Rect::FromSize(260, 180, 300, 200);

// Writes down every notification with what the window said at that moment.
class Recorder : public WindowEvents {
 public:
  std::vector<std::string> log;
  std::vector<bool> visibleAt;  // the window's visibility at each Moved or Resized
  NativeWindow* window = nullptr;
  std::function<void(TrackSize&)> onQuery;
  std::function<void()> onResized;

  void Attach(NativeWindow& w) override {
    window = &w;
    log.push_back("attach");
  }
  void Moved(Point p) override {
    log.push_back("moved " + std::to_string(p.x) + "," + std::to_string(p.y));
    visibleAt.push_back(window->IsVisible());
  }
  void Resized() override {
    const Size c = window->ClientSize();
    log.push_back("resized " + std::to_string(c.width) + "x" + std::to_string(c.height));
    visibleAt.push_back(window->IsVisible());
    if (onResized) onResized();
  }
  void QueryTrackSize(TrackSize& limits) override {
    log.push_back("query");
    if (onQuery) onQuery(limits);
  }
  bool takesKeys = false;
  std::vector<int> keys;  // the keys the window heard, in order
  bool KeyDown(const KeyPress& key) override {
    keys.push_back(key.key);
    return takesKeys;
  }
  void ContextMenu(Point p) override {
    log.push_back("context menu " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  int clicks = 0;
  void ButtonClicked() override { ++clicks; }
  void CloseRequested() override {}
  void RestoreRequested() override { log.push_back("restore requested"); }

  // The log from entry `from` on, without the size-limit queries.
  std::vector<std::string> Changes(std::size_t from = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < log.size(); ++i)
      if (log[i] != "query") out.push_back(log[i]);
    return out;
  }
};

std::string MovedTo(Point p) { return "moved " + std::to_string(p.x) + "," + std::to_string(p.y); }
std::string ResizedTo(Size s) {
  return "resized " + std::to_string(s.width) + "x" + std::to_string(s.height);
}

class WindowSystemContract : public ::testing::Test {
 protected:
  void Create() { window = backend->System().CreateFormWindow({kBounds, "contract"}, events); }
  // A new window shown (and made the foreground one), once the window
  // system has done what it does with a window it shows.
  void CreateShown(bool foreground = false) {
    Create();
    window->Show();
    if (foreground) window->SetForeground();
    Settle();
  }
  // The frame around the client area, as the window reports it.
  Size Frame() const {
    const Rect outer = window->OuterRect();
    const Size client = window->ClientSize();
    return {outer.Width() - client.width, outer.Height() - client.height};
  }
  // Lets the window system finish what it does on its own after a call (a
  // window manager frames and places a window it maps, and answers
  // configure requests, a little later).
  void Settle() { backend->LetTimePass(300); }

  std::unique_ptr<Backend> backend = MakeBackend();
  Recorder events;
  std::unique_ptr<NativeWindow> window;
};

TEST_F(WindowSystemContract, CreationRaisesResizedThenMovedWhileInvisibleAndShowingRaisesNothingMore) {
  Create();
  ASSERT_EQ(events.window, window.get());
  EXPECT_EQ(window->OuterRect(), kBounds);
  Settle();  // nothing comes later for a window not yet shown either
  EXPECT_EQ(window->OuterRect(), kBounds);
  const std::vector<std::string> expected = {"attach", ResizedTo(window->ClientSize()),
                                             MovedTo(window->ClientOrigin())};
  EXPECT_EQ(events.Changes(), expected);
  EXPECT_EQ(events.visibleAt, (std::vector<bool>{false, false}));
  const std::size_t before = events.log.size();
  window->Show();
  Settle();
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(events.Changes(before), std::vector<std::string>{});
  EXPECT_EQ(window->OuterRect(), kBounds) << "shown where it was made";
}

TEST_F(WindowSystemContract, EachChangeRaisesTheQueryThenMovedThenResizedInsideTheCall) {
  CreateShown();
  const Size frame = Frame();
  struct Case {
    const char* what;
    Rect to;
    bool moves, resizes;
  } cases[] = {
      {"move and size", Rect::FromSize(200, 150, 414, 276), true, true},
      {"move only", Rect::FromSize(201, 150, 414, 276), true, false},
      {"size from the right and bottom edges", Rect::FromSize(201, 150, 450, 300), false, true},
      {"nothing", Rect::FromSize(201, 150, 450, 300), false, false},
  };
  for (const Case& c : cases) {
    const std::size_t before = events.log.size();
    window->SetBounds(c.to);
    EXPECT_EQ(window->OuterRect(), c.to) << c.what;
    std::vector<std::string> expected;
    if (c.moves) expected.push_back(MovedTo(window->ClientOrigin()));
    if (c.resizes) expected.push_back(ResizedTo({c.to.Width() - frame.width, c.to.Height() - frame.height}));
    EXPECT_EQ(events.Changes(before), expected) << c.what;
    if (c.resizes) {
      EXPECT_EQ(events.log[before], "query") << c.what << ": the query comes first";
    }
    Settle();
    EXPECT_EQ(events.Changes(before), expected) << c.what << ": nothing follows later";
    EXPECT_EQ(window->OuterRect(), c.to) << c.what << ": and it stays";
  }
}

TEST_F(WindowSystemContract, AResizeFromInsideResizedNestsAndEndsAtTheInnerSize) {
  CreateShown();
  // The lens's own rule: the width follows the height, 3:2.
  events.onResized = [&] {
    const Rect r = window->OuterRect();
    if (r.Width() != r.Height() * 3 / 2)
      window->SetBounds(Rect::FromSize(r.left, r.top, r.Height() * 3 / 2, r.Height()));
  };
  const std::size_t before = events.log.size();
  window->SetBounds(Rect::FromSize(260, 180, 300, 276));
  EXPECT_EQ(window->OuterRect(), Rect::FromSize(260, 180, 414, 276));
  const Size frame = Frame();
  const std::vector<std::string> expected = {ResizedTo({300 - frame.width, 276 - frame.height}),
                                             ResizedTo({414 - frame.width, 276 - frame.height})};
  EXPECT_EQ(events.Changes(before), expected);
  Settle();
  EXPECT_EQ(events.Changes(before), expected) << "nothing follows later";
}

TEST_F(WindowSystemContract, LateAnswersToChangesRaiseNothing) {
  CreateShown();
  const std::size_t before = events.log.size();
  // The window system answers each change later, here while the next ones
  // are made; none of those answers is news.
  std::vector<std::string> expected;
  for (int i = 0; i < 8; ++i) {
    // Two at once, as the lens's 3:2 rule makes them, then a moment.
    window->SetBounds(Rect::FromSize(200 + 10 * i, 150, 320 + 20 * i, 210 + 10 * i));
    expected.push_back(MovedTo(window->ClientOrigin()));
    expected.push_back(ResizedTo(window->ClientSize()));
    window->SetBounds(Rect::FromSize(200 + 10 * i, 150, 330 + 20 * i, 210 + 10 * i));
    expected.push_back(ResizedTo(window->ClientSize()));
    backend->LetTimePass(15);
  }
  Settle();
  EXPECT_EQ(events.Changes(before), expected);
  EXPECT_EQ(window->OuterRect(), Rect::FromSize(270, 150, 470, 280));
}

TEST_F(WindowSystemContract, AnAnswerComingAfterNewerOnesRaisesNothing) {
  CreateShown();
  window->SetBounds(Rect::FromSize(200, 150, 320, 210));
  const Point oldOrigin = window->ClientOrigin();
  const Size oldClient = window->ClientSize();
  Settle();
  window->SetBounds(Rect::FromSize(260, 180, 340, 220));
  Settle();
  const std::size_t before = events.log.size();
  if (!backend->NoticeLate(*window, oldOrigin, oldClient)) GTEST_SKIP() << "no window manager's notices here";
  Settle();
  EXPECT_EQ(events.Changes(before), std::vector<std::string>{});
  EXPECT_EQ(window->OuterRect(), Rect::FromSize(260, 180, 340, 220));
}

TEST_F(WindowSystemContract, ManyQuickChangesAreAllTheProgramsOwn) {
  // A held arrow key moves the lens faster than the window system answers:
  // two hundred moves, the answers coming after them (the window system
  // heard now and then on the way, as the key repeat leaves it time).
  CreateShown();
  const std::size_t before = events.log.size();
  std::vector<std::string> expected;
  backend->PauseWindowManager(true);  // a loaded one: the answers come late
  for (int i = 1; i <= 200; ++i) {
    window->SetBounds(Rect::FromSize(200 + i, 150 + i % 7, 300, 200));
    expected.push_back(MovedTo(window->ClientOrigin()));
    if (i % 20 == 0) backend->System().ProcessMessages();
  }
  backend->LetTimePass(1500);
  backend->PauseWindowManager(false);
  Settle();
  backend->LetTimePass(500);
  EXPECT_EQ(events.Changes(before), expected);
  EXPECT_EQ(window->OuterRect(), Rect::FromSize(400, 154, 300, 200));
}

TEST_F(WindowSystemContract, TheSizeIsHeldToTheQuerysAnswer) {
  events.onQuery = [](TrackSize& limits) {
    limits.minTrack = {300, 200};
    limits.maxTrack = {1200, 600};
  };
  CreateShown();
  window->SetBounds(Rect::FromSize(100, 100, 120, 90));
  EXPECT_EQ(window->OuterRect(), Rect::FromSize(100, 100, 300, 200));
  window->SetBounds(Rect::FromSize(10, 10, 1500, 900));
  EXPECT_EQ(window->OuterRect(), Rect::FromSize(10, 10, 1200, 600));
  Settle();
  EXPECT_EQ(window->OuterRect(), Rect::FromSize(10, 10, 1200, 600));
}

TEST_F(WindowSystemContract, SizesTheUserMakesAreHeldToTheQuerysAnswerToo) {
  events.onQuery = [](TrackSize& limits) {
    limits.minTrack = {300, 200};
    limits.maxTrack = {600, 400};
  };
  CreateShown();
  const Size frame = Frame();
  struct Case {
    const char* what;
    Rect to, held;
  } cases[] = {
      {"larger than the most", Rect::FromSize(260, 180, 700, 500), Rect::FromSize(260, 180, 600, 400)},
      {"smaller than the least", Rect::FromSize(260, 180, 150, 100), Rect::FromSize(260, 180, 300, 200)},
  };
  for (const Case& c : cases) {
    const std::size_t before = events.log.size();
    backend->SizeAsTheUserDoes(*window, c.to);
    Settle();
    EXPECT_EQ(window->OuterRect(), c.held) << c.what;
    // Only the held size is reported, never the one asked for on the way.
    const std::vector<std::string> expected = {
        ResizedTo({c.held.Width() - frame.width, c.held.Height() - frame.height})};
    EXPECT_EQ(events.Changes(before), expected) << c.what;
  }
}

TEST_F(WindowSystemContract, ProcessMessagesRunsWhatIsQueuedAndTimersTick) {
  WindowSystem& system = backend->System();
  int handedOver = 0;
  std::thread other([&] { system.RunOnUiThread([&] { ++handedOver; }); });
  other.join();
  EXPECT_EQ(handedOver, 0) << "a hand-over runs on the user-interface thread, not at once";
  system.ProcessMessages();
  EXPECT_EQ(handedOver, 1);

  int ticks = 0;
  const int timer = system.StartTimer(20, [&] { ++ticks; });
  backend->LetTimePass(100);
  EXPECT_GE(ticks, 1);
  system.StopTimer(timer);
  const int stopped = ticks;
  backend->LetTimePass(100);
  EXPECT_EQ(ticks, stopped);
}

TEST_F(WindowSystemContract, ShapesTakeOnlyTheirPixelsFrameIncluded) {
  // Outer-window coordinates: under a window manager the title bar and the
  // frame are cut by the shape as the client area is (the compact lens keeps
  // a strip of title bar of its own width, and no more of the frame).
  CreateShown();
  EXPECT_TRUE(backend->ShapeContains(*window, {0, 0}));
  EXPECT_TRUE(backend->ShapeContains(*window, {150, 100}));
  WindowShape lens;  // a round lens below a strip along the top, title bar and a little more
  lens.parts.push_back({Rect{0, 40, 100, 140}, true});
  lens.parts.push_back({Rect{0, 0, 120, 30}, false});
  window->SetShape(lens);
  Settle();
  const struct {
    Point at;
    bool inside;
  } points[] = {
      {{50, 90}, true},    // the lens's centre
      {{2, 42}, false},    // outside the circle, inside its square
      {{150, 90}, false},  // beside the lens
      {{10, 5}, true},     // the strip (the title bar under a window manager)
      {{200, 5}, false},   // beyond the strip
      {{50, 32}, false},   // between the strip and the lens
  };
  for (const auto& point : points)
    EXPECT_EQ(backend->ShapeContains(*window, point.at), point.inside) << point.at.x << "," << point.at.y;
  WindowShape square;
  square.parts.push_back({Rect{0, 0, 100, 100}, false});
  window->SetShape(square);
  Settle();
  EXPECT_TRUE(backend->ShapeContains(*window, {2, 2}));
  EXPECT_FALSE(backend->ShapeContains(*window, {100, 2}));
  // Shown again (a window manager frames it anew), it keeps its shape.
  window->Hide();
  Settle();
  window->Show();
  Settle();
  EXPECT_TRUE(backend->ShapeContains(*window, {2, 2}));
  EXPECT_FALSE(backend->ShapeContains(*window, {100, 2}));
}

// The screen shot's own picture, made by the window system: a capture gives
// it the screen's colours as it gives them to any picture, and it is white
// where the screen does not reach (one made larger than the screen here).
TEST_F(WindowSystemContract, TheShotsOwnPictureTakesTheScreenAndIsWhiteBeyondIt) {
  WindowSystem& system = backend->System();
  const Size screen = system.ScreenSize();
  Picture shot = system.NewScreenShot({screen.width + 16, screen.height + 8});
  ASSERT_EQ(shot.Width(), screen.width + 16);
  ASSERT_EQ(shot.Height(), screen.height + 8);
  Picture plain(screen.width, screen.height);
  EXPECT_EQ(system.CaptureScreen(shot), WindowSystem::Capture::Taken);
  EXPECT_EQ(system.CaptureScreen(plain), WindowSystem::Capture::Taken);
  // The colours only: the unused byte may carry what the display keeps there.
  constexpr Pixel kColours = 0x00FFFFFFu;
  for (int y = 0; y < screen.height; y += 7)
    for (int x = 0; x < screen.width; x += 5)
      ASSERT_EQ(shot.At(x, y) & kColours, plain.At(x, y) & kColours) << x << "," << y;
  for (const Point beyond : {Point{screen.width, 0}, Point{screen.width + 15, screen.height + 7},
                             Point{0, screen.height}, Point{screen.width / 2, screen.height + 3}})
    EXPECT_EQ(shot.At(beyond.x, beyond.y) & kColours, PixelOf(colors::White)) << beyond.x << "," << beyond.y;
}

TEST_F(WindowSystemContract, ARefusedShotSaysSoAndLeavesThePictureAsItWas) {
  if (!backend->RefuseShots(true)) GTEST_SKIP() << "this desktop hands out the screen whenever asked";
  WindowSystem& system = backend->System();
  const Size screen = system.ScreenSize();
  Picture shot = system.NewScreenShot(screen);
  constexpr Pixel kMark = 0x00123456;
  shot.Fill(kMark);
  EXPECT_EQ(system.CaptureScreen(shot), WindowSystem::Capture::Failed);
  for (int y = 0; y < screen.height; y += 7)
    for (int x = 0; x < screen.width; x += 5) ASSERT_EQ(shot.At(x, y), kMark) << x << "," << y;
  backend->RefuseShots(false);
  EXPECT_EQ(system.CaptureScreen(shot), WindowSystem::Capture::Taken);
}

TEST_F(WindowSystemContract, VisibilityAndForeground) {
  Create();
  EXPECT_FALSE(window->IsVisible());
  window->Show();
  window->SetForeground();
  backend->System().ProcessMessages();
  EXPECT_TRUE(window->IsVisible());
  EXPECT_TRUE(backend->IsForeground(*window));
  window->Hide();
  EXPECT_FALSE(window->IsVisible());
  window->Show();
  EXPECT_TRUE(window->IsVisible());
}

// A menu with an item, a greyed item and a submenu whose first item only its
// opening handler enables.
struct TestMenu : MenuEvents {
  MenuItem root;
  MenuItem& alpha = root.Add("Alpha", "&Alpha");
  MenuItem& separator = root.Add("Separator", "-");
  MenuItem& greyed = root.Add("Greyed", "&Greyed");
  MenuItem& sub = root.Add("Sub", "&Sub");
  MenuItem& one = sub.Add("One", "Item &1");
  MenuItem& two = sub.Add("Two", "Item &2");
  std::vector<std::string> opened;
  TestMenu() {
    greyed.Enabled = false;
    one.Enabled = false;
  }
  void SubmenuOpening(MenuItem& item) override {
    opened.push_back(item.Name);
    if (&item == &sub) one.Enabled = true;
  }
};

TEST_F(WindowSystemContract, HiddenUntilRestoredTheWindowIsOffTheScreenUntilShownAgain) {
  // Withdrawn where a notification area brings it back, minimised where
  // none does (Qt under a window manager here): off the screen either way.
  CreateShown();
  const Rect shown = window->OuterRect();
  window->HideUntilRestored();
  Settle();
  EXPECT_FALSE(window->IsVisible());
  window->Show();
  Settle();
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->OuterRect(), shown);
}

TEST_F(WindowSystemContract, AQuitAskedBeforeTheLoopRunsEndsItAtOnce) {
  WindowSystem& system = backend->System();
  bool rescued = false;  // by a second quit, from a timer
  const int timer = system.StartTimer(2000, [&] {
    rescued = true;
    system.QuitMessageLoop();
  });
  system.QuitMessageLoop();
  system.RunMessageLoop();
  system.StopTimer(timer);
  EXPECT_FALSE(rescued) << "the first quit was lost";
}

TEST_F(WindowSystemContract, ATimerStoppedFromItsOwnTickTicksNoMore) {
  WindowSystem& system = backend->System();
  int ticks = 0, timer = 0;
  timer = system.StartTimer(10, [&] {
    ++ticks;
    system.StopTimer(timer);
  });
  backend->LetTimePass(300);
  backend->LetTimePass(100);
  EXPECT_EQ(ticks, 1);
}

TEST_F(WindowSystemContract, ANegativeSleepIsNoWait) {
  const std::time_t start = std::time(nullptr);
  backend->System().Sleep(-1);  // as an unsigned wait, some 49 days
  EXPECT_LE(std::time(nullptr) - start, 2);
}

TEST_F(WindowSystemContract, TheNotificationIconIsChangedAndRemovedOnlyWhileTheShellHoldsIt) {
  WindowSystem& system = backend->System();
  NotifyIconData icon;
  icon.id = 7;
  icon.callbackMessage = 0x04C8;
  icon.hasIcon = true;
  icon.tip = "contract";
  icon.fields = kNotifyMessage | kNotifyIcon | kNotifyTip;
  EXPECT_FALSE(system.NotifyIcon(NotifyAction::Modify, icon, nullptr)) << "not added yet";
  ASSERT_TRUE(system.NotifyIcon(NotifyAction::Add, icon, [](int, TrayMouse) {}));
  icon.tip = "contract, changed";
  EXPECT_TRUE(system.NotifyIcon(NotifyAction::Modify, icon, nullptr));
  EXPECT_TRUE(system.NotifyIcon(NotifyAction::Delete, icon, nullptr));
  EXPECT_FALSE(system.NotifyIcon(NotifyAction::Modify, icon, nullptr)) << "removed";
  EXPECT_FALSE(system.NotifyIcon(NotifyAction::Delete, icon, nullptr)) << "removed";
}

TEST_F(WindowSystemContract, MenusAreModalAndReturnWhatTheUserChose) {
  CreateShown(true);
  struct Case {
    const char* keys;
    const char* chosen;  // nullptr: nothing
    std::vector<std::string> opened;
  } cases[] = {
      {"a", "Alpha", {}},
      {"s1", "One", {"Sub"}},  // enabled by the opening handler before the submenu showed
      {"\x1b", nullptr, {}},
      {"g\x1b", nullptr, {}},  // a greyed item is not chosen
  };
  for (const Case& c : cases) {
    TestMenu menu;
    backend->TypeIntoNextModal(c.keys);
    MenuItem* chosen = backend->System().ShowPopupMenu(*window, menu.root, window->ClientOrigin(), menu);
    EXPECT_EQ(chosen ? chosen->Name : "nothing", c.chosen ? c.chosen : "nothing") << "keys " << c.keys;
    EXPECT_EQ(menu.opened, c.opened) << "keys " << c.keys;
    Settle();
  }
}

TEST_F(WindowSystemContract, TheQuestionBoxTakesEnterAsYesAndEscAsNo) {
  CreateShown(true);
  backend->TypeIntoNextModal("\r");
  EXPECT_EQ(backend->System().AskQuestion("question?", "contract"), Answer::Yes);
  Settle();
  backend->TypeIntoNextModal("\x1b");
  EXPECT_EQ(backend->System().AskQuestion("question?", "contract"), Answer::No);
}

TEST_F(WindowSystemContract, KeysReachTheWindowBeforeItsButton) {
  Create();
  window->SetButton({Rect::FromSize(20, 20, 80, 30), "OK", {}, true, true});
  window->Show();
  window->SetForeground();
  window->FocusButton();
  Settle();
  // Taken by the window, the arrows, Tab and Space never reach the button:
  // no click, and the focus stays on it.
  const std::vector<int> taken = {vk::Left, vk::Up, vk::Right, vk::Down, vk::Tab, vk::Space};
  events.takesKeys = true;
  backend->PressKeys(*window, taken);
  EXPECT_EQ(events.keys, taken);
  EXPECT_EQ(events.clicks, 0);
  // Left to the button, Space presses it: it still has the focus.
  events.takesKeys = false;
  backend->PressKeys(*window, {vk::Space});
  EXPECT_EQ(events.clicks, 1);
}

TEST_F(WindowSystemContract, TheContextMenuIsAskedForWhenTheRightButtonIsReleased) {
  CreateShown(true);
  const Point origin = window->ClientOrigin();
  const Point inside{origin.x + 50, origin.y + 40};
  const std::size_t before = events.log.size();
  backend->RightButton(*window, inside, true);
  EXPECT_EQ(events.Changes(before), std::vector<std::string>{}) << "not on the press";
  backend->RightButton(*window, inside, false);
  EXPECT_EQ(events.Changes(before), std::vector<std::string>{"context menu " + std::to_string(inside.x) +
                                                             "," + std::to_string(inside.y)});
}

TEST_F(WindowSystemContract, AnOpeningHandlersErrorReachesTheCallerOnceTheMenuHasClosed) {
  // The class library's menu over the backend's: the error must come out of
  // Popup (whose caller shows the error box), not be lost in the window
  // system's menu code, and the item chosen after it must not run.
  CreateShown(true);
  PopupMenu menu(backend->System());
  MenuItem& sub = menu.Items.Add("Sub", "&Sub");
  bool ran = false;
  sub.Add("Two", "Item &2").OnClick = [&] { ran = true; };
  sub.OnClick = [] { throw std::runtime_error("opening failed"); };
  backend->TypeIntoNextModal("s2");
  std::string reported = "nothing";
  try {
    menu.Popup(*window, window->ClientOrigin());
  } catch (const std::runtime_error& e) {
    reported = e.what();
  }
  EXPECT_EQ(reported, "opening failed");
  EXPECT_FALSE(ran);
  Settle();
  // The window system is none the worse: the next menu works.
  sub.OnClick = nullptr;
  backend->TypeIntoNextModal("s2");
  menu.Popup(*window, window->ClientOrigin());
  EXPECT_TRUE(ran);
}

// A UTF-8 name, whatever the compiler's character set for plain literals.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST_F(WindowSystemContract, OutputFilesTakeTheTargetsPlaceOnlyOnCommitAndLeaveNothingElse) {
  WindowSystem& system = backend->System();
  const std::string cafe = Utf8(u8"カフェ.bmp");
  // A new target, named beyond ASCII.
  {
    auto file = system.CreateOutputFile(backend->PathOf(cafe));
    ASSERT_EQ(file->Write("new", 3), 3u);
    EXPECT_EQ(backend->BytesOf(cafe), "(none)") << "not before the commit";
    file->Commit();
  }
  EXPECT_EQ(backend->BytesOf(cafe), "new");
  // An existing target: as it was until the commit, then the new bytes whole.
  backend->PutFile("old.bmp", "old and longer");
  {
    auto file = system.CreateOutputFile(backend->PathOf("old.bmp"));
    file->Write("new", 3);
    EXPECT_EQ(backend->BytesOf("old.bmp"), "old and longer");
    file->Commit();
  }
  EXPECT_EQ(backend->BytesOf("old.bmp"), "new");
  // Given up before the commit: the target as it was.
  system.CreateOutputFile(backend->PathOf("old.bmp"))->Write("lost", 4);
  EXPECT_EQ(backend->BytesOf("old.bmp"), "new");
  EXPECT_EQ(backend->FolderContents(), (std::vector<std::string>{"old.bmp", cafe}));

  // A read-only target is refused at once, with the cannot-create text.
  backend->PutFile("read-only.bmp", "kept", true);
  std::string reported = "nothing";
  try {
    system.CreateOutputFile(backend->PathOf("read-only.bmp"));
  } catch (const std::runtime_error& e) {
    reported = e.what();
  }
  EXPECT_EQ(reported, CannotCreateFileText(backend->PathOf("read-only.bmp")));
  EXPECT_EQ(backend->BytesOf("read-only.bmp"), "kept");

  // A target another program holds: refused at the commit, with the same text.
  backend->PutFile("held.bmp", "held");
  reported = "nothing";
  try {
    auto file = system.CreateOutputFile(backend->PathOf("held.bmp"));
    file->Write("new", 3);
    const std::shared_ptr<void> held = backend->HoldAgainstReplacing("held.bmp");
    if (!held) {
      if (std::getenv("CI")) FAIL() << "no file can be held against replacing here";
      GTEST_SKIP() << "no file can be held against replacing here";
    }
    file->Commit();
  } catch (const std::runtime_error& e) {
    reported = e.what();
  }
  EXPECT_EQ(reported, CannotCreateFileText(backend->PathOf("held.bmp")));
  EXPECT_EQ(backend->BytesOf("held.bmp"), "held");
  EXPECT_EQ(backend->FolderContents(),
            (std::vector<std::string>{"held.bmp", "old.bmp", "read-only.bmp", cafe}))
      << "nothing left beside the targets";
}

}  // namespace
}  // namespace vz::conformance
