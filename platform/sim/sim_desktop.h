// A simulated desktop for tests. It keeps the window system's semantics that
// the program relies on (see platform/window_system.h) and nothing more: a
// screen whose pixels a test sets, windows with a frame of a chosen size,
// notifications raised inside the calls that cause them, a message queue that
// ProcessMessages drains, and recorded error boxes.
//
// Where it departs from the contract, and why (it has no clock or user of
// its own; the tests play both):
// - Timers tick only when a test fires them (FireTimers), and
//   Sleep returns at once, adding the time to sleptMs.
// - Menus, boxes and dialogs are answered by the test's handlers (onMenu and
//   the like) instead of a user.
// - Its notification area is there unless a test takes it away
//   (notificationArea); the user's restoring of a minimised window is
//   UserRestores.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/menus.h"

#include "platform/window_rules.h"
#include "platform/window_system.h"

namespace vz {

class SimWindow;

// A popup menu while it is shown: what the user does with it.
struct SimMenu {
  Point at;
  MenuItem& root;
  MenuEvents& events;
  MenuItem* chosen = nullptr;
  // Opens submenus along `path` (their opening handlers run) and chooses the
  // last item. False, with nothing chosen, when an item on the way is
  // disabled, missing or a separator.
  bool Choose(const std::vector<std::string>& path);
  // Opens submenus along `path` and leaves the menu open on the last one.
  bool Open(const std::vector<std::string>& path);
};

class SimDesktop : public WindowSystem {
 public:
  explicit SimDesktop(Size screen = {1280, 800});
  ~SimDesktop() override;

  // --- what a test sets and reads ---
  Picture screen;                    // the primary screen's own pixels, without windows
  FrameInsets frame = kDesignFrame;  // frame of windows created from now on
  Point cursor;                      // mouse position
  bool applicationWindowShown = false;
  std::string applicationTitle;
  std::vector<std::string> errorBoxes;  // texts, in order
  std::vector<std::string> log;         // notable calls, in order
  SimWindow* foreground = nullptr;
  std::vector<SimWindow*> windows;  // live windows, creation order

  int doubleClickTime = 500;
  bool refusesShots = false;  // the desktop refuses to hand out the screen (a portal saying no)
  bool applicationActive = true;
  int colorDepth = 32;
  std::string decimalSeparator = ".";

  // The user's part in menus and dialogs; without a script a menu is
  // dismissed, a save dialog cancelled and a question answered No.
  std::function<void(SimMenu&)> onMenu;
  std::vector<Point> menusShown;  // where each menu opened
  std::function<bool(SaveDialogState&)> onSaveDialog;
  std::deque<Answer> answers;
  std::vector<std::string> questions;

  // What the program handed out.
  std::optional<Picture> clipboard;
  bool clipboardBusy = false;                               // another program holds the clipboard
  int clipboardBusyTries = 0;                               // ... for this many more tries
  int clipboardOpens = 0;                                   // tries so far
  bool clipboardOutOfResources = false;                     // the bitmap cannot be made
  std::map<std::string, std::vector<unsigned char>> files;  // committed files
  std::vector<std::string> unwritablePaths;
  std::size_t diskSpace = std::size_t(-1);
  bool replaceRefused = false;  // a committed file cannot take the target's place
  std::vector<std::string> openedFiles;
  struct NotifyCall {
    NotifyAction action;
    NotifyIconData data;
  };
  std::vector<NotifyCall> notifyCalls;
  bool notifyRefuses = false;
  std::set<int> notifyIcons;     // the icons the shell holds, by id
  bool notificationArea = true;  // the desktop shows a notification area
  std::function<void(int, TrayMouse)> notifyCallback;

  // Runs every live timer's tick once.
  void FireTimers();
  std::size_t TimerCount() const { return timers_.size(); }

  // Queues a message for the next ProcessMessages or message loop.
  void Post(std::function<void()> message) {
    {
      std::lock_guard<std::mutex> lock(queueMutex_);
      queue_.push_back(std::move(message));
    }
    queued_.notify_all();
  }
  // The screen as the user sees it: every shown window drawn over it.
  Picture Composite() const;

  // --- WindowSystem ---
  void SetApplicationTitle(const std::string& title) override;
  void ShowApplicationWindow(bool show) override;
  std::unique_ptr<NativeWindow> CreateFormWindow(const FormSpec& settings, WindowEvents& events) override;
  void ProcessMessages() override;
  void RunMessageLoop() override;
  void QuitMessageLoop() override { quit_ = true; }
  void ShowErrorBox(const std::string& text, const std::string& caption) override;
  Size ScreenSize() const override { return {screen.Width(), screen.Height()}; }
  Capture CaptureScreen(Picture& into) override;
  Point CursorPos() const override { return cursor; }
  void SetCursorPos(Point p) override { cursor = p; }
  void Sleep(int milliseconds) override { sleptMs += milliseconds; }  // at once, from any thread
  int DoubleClickTime() const override { return doubleClickTime; }
  MenuItem* ShowPopupMenu(NativeWindow& owner, MenuItem& root, Point at, MenuEvents& events) override;
  int StartTimer(int intervalMs, std::function<void()> tick) override;
  void StopTimer(int timer) override { timers_.erase(timer); }
  bool ApplicationActive() const override { return applicationActive; }
  void RunOnUiThread(std::function<void()> work) override { Post(std::move(work)); }
  bool ShowSaveDialog(SaveDialogState& dialog) override;
  Answer AskQuestion(const std::string& text, const std::string& caption) override;
  bool CopyToClipboard(const Picture& picture) override;
  std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path) override;
  void ShellOpen(NativeWindow& owner, const std::string& path) override;
  int ScreenColorDepth() const override { return colorDepth; }
  std::string DecimalSeparator() const override { return decimalSeparator; }
  bool NotifyIcon(NotifyAction action, const NotifyIconData& data,
                  std::function<void(int, TrayMouse)> onCallback) override;

  bool quitRequested() const { return quit_; }
  std::atomic<long long> sleptMs{0};
  // Waits (really) until a message is queued, as a thread's hand-over does.
  bool WaitForMessage(int timeoutMs);

 private:
  friend class SimWindow;
  bool PopMessage(std::function<void()>& message);
  std::mutex queueMutex_;
  std::condition_variable queued_;
  std::deque<std::function<void()>> queue_;
  std::map<int, std::function<void()>> timers_;
  int nextTimer_ = 1;
  bool quit_ = false;
};

class SimWindow : public NativeWindow {
 public:
  SimWindow(SimDesktop& desktop, const FormSpec& settings, WindowEvents& events);
  ~SimWindow() override;
  // The first events, while the window is still invisible.
  void RaiseFirstEvents();

  // --- user actions a test performs ---
  bool PressKey(const KeyPress& key);              // through the program's key routing; true when taken
  void ClickButton();                              // a mouse click on the push button
  void RightClick(Point screen);                   // right button pressed and released
  void DragTo(Rect outer) { SetBounds(outer); }    // the user moves or sizes it
  void AskToClose() { events_.CloseRequested(); }  // Alt+F4

  // --- what a test reads ---
  Picture RenderClient() const;  // the client area as painted now
  const ClientScene& Scene() const { return scene_; }
  const ButtonSpec& Button() const { return button_; }
  int invalidations = 0;
  int trackQueries = 0;
  FrameInsets Frame() const { return frame_; }

  // --- NativeWindow ---
  Rect OuterRect() const override { return outer_; }
  Size ClientSize() const override;
  Point ClientOrigin() const override;
  void SetBounds(Rect outer) override;
  void Show() override;
  void Hide() override;
  void HideUntilRestored() override;
  bool IsMinimized() const { return minimized_; }
  // The user brings back the window minimised by HideUntilRestored (its
  // taskbar entry).
  void UserRestores();
  bool IsVisible() const override { return visible_; }
  void SetForeground() override { desktop_.foreground = this; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  std::string Caption() const override { return caption_; }
  void SetScene(const ClientScene& scene) override { scene_ = scene; }
  void Invalidate() override { ++invalidations; }
  void SetButton(const ButtonSpec& button) override { button_ = button; }
  void FocusButton() override {}
  Rect ButtonScreenRect() const override;
  void SetShape(const WindowShape& shape) override {
    shape_ = shape;
    ++shapesSet;
  }
  const std::optional<WindowShape>& Shape() const { return shape_; }
  int shapesSet = 0;

 private:
  std::optional<WindowShape> shape_;
  SimDesktop& desktop_;
  WindowEvents& events_;
  ChangeReporter reporter_{events_};
  FrameInsets frame_;
  Rect outer_;
  std::string caption_;
  bool visible_ = false;
  bool minimized_ = false;
  ClientScene scene_;
  ButtonSpec button_;
};

}  // namespace vz
