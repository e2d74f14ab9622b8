// The real desktop: the WindowSystem interface over plain Win32.
//
// Implements: the application window (title, taskbar button), the lens
// window (sizable frame with a title bar and no title-bar buttons, owned by the
// application window), its client area painted from the portable scene with
// the labels' text and the icons drawn by GDI, an owner-drawn push button,
// the message loop with the program's key routing ahead of the controls,
// screen capture, cursor, sleep and the error box; a window the system will
// not make throws the out-of-resources text.
//
// Where it departs from the contract, and why:
// - HideUntilRestored is Hide: Windows always has its notification area, so
//   the icon brings the window back and RestoreRequested never comes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/window_system.h"

namespace vz {

class Win32Window;

class Win32Desktop : public WindowSystem {
 public:
  explicit Win32Desktop(HINSTANCE instance);
  ~Win32Desktop() override;
  Win32Desktop(const Win32Desktop&) = delete;
  Win32Desktop& operator=(const Win32Desktop&) = delete;

  void SetApplicationTitle(const std::string& title) override;
  void ShowApplicationWindow(bool show) override;
  std::unique_ptr<NativeWindow> CreateFormWindow(const FormSpec& settings, WindowEvents& events) override;
  void ProcessMessages() override;
  void RunMessageLoop() override;
  void QuitMessageLoop() override;
  void ShowErrorBox(const std::string& text, const std::string& caption) override;
  Size ScreenSize() const override;
  Capture CaptureScreen(Picture& into) override;
  Point CursorPos() const override;
  void SetCursorPos(Point p) override;
  void Sleep(int milliseconds) override;
  int DoubleClickTime() const override;
  MenuItem* ShowPopupMenu(NativeWindow& owner, MenuItem& root, Point at, MenuEvents& events) override;
  int StartTimer(int intervalMs, std::function<void()> tick) override;
  void StopTimer(int timer) override;
  bool ApplicationActive() const override { return active_; }
  void RunOnUiThread(std::function<void()> work) override;
  bool ShowSaveDialog(SaveDialogState& dialog) override;
  Answer AskQuestion(const std::string& text, const std::string& caption) override;
  bool CopyToClipboard(const Picture& picture) override;
  std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path) override;
  void ShellOpen(NativeWindow& owner, const std::string& path) override;
  int ScreenColorDepth() const override;
  std::string DecimalSeparator() const override;
  bool NotifyIcon(NotifyAction action, const NotifyIconData& data,
                  std::function<void(int, TrayMouse)> onCallback) override;

  HWND ApplicationWindow() const { return application_; }
  HINSTANCE Instance() const { return instance_; }
  HICON Icon(IconArt art) const { return art == IconArt::Program ? programIcon_ : lensIcon_; }
  // The application as a whole was activated or deactivated.
  void SetActive(bool active) { active_ = active; }
  // A submenu of the menu being shown is about to open.
  void MenuOpening(HMENU submenu);
  struct MenuSession;  // the menu being shown: its submenus and commands

 private:
  friend class Win32Window;
  // Offers a key press to the program before the window it is meant for.
  bool PreTranslate(const MSG& msg);
  static LRESULT CALLBACK ServiceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void RunPosted();

  HINSTANCE instance_;
  HWND application_ = nullptr;
  win32::IconHandle programIcon_;
  win32::IconHandle lensIcon_;
  Win32Window* form_ = nullptr;  // the one form window, while it lives
  HWND service_ = nullptr;       // hidden window for timers, hand-overs and icon callbacks
  bool active_ = true;
  std::map<UINT_PTR, std::function<void()>> timers_;
  UINT_PTR nextTimer_ = 1;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::function<void(int, TrayMouse)> notifyCallback_;
  UINT notifyMessage_ = 0;
  UINT taskbarCreated_ = 0;  // the shell restarted: icons must be added again
  std::map<int, NotifyIconData> shownIcons_;
  MenuSession* menu_ = nullptr;  // the menu being shown
};

}  // namespace vz
