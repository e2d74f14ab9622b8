// The Linux desktop through Qt 6 Widgets: the only place with Qt calls.
// Implements platform/window_system.h function for function:
// - the lens window is a QWidget with a title bar and a sizable frame, no
//   title-bar buttons and no taskbar entry; its outer rectangle is its
//   client inside the design's frame (kDesignFrame, 8 x 27), whatever frame
//   the window manager draws outside it (or none), so that every size and
//   place the program gives is the client's the Windows program has; its own moves and sizes raise the
//   notifications inside the call, and the window system's later answers to
//   them raise nothing again (each answer retires its request); the size
//   limits reach the window manager as the window's minimum and maximum
//   sizes from the first show on, and a size the window system makes beyond
//   them is held as the program's own are;
// - keys reach the program before the push button (an event filter), and the
//   context menu opens on the right button's release, as on Windows (X11
//   asks for it on the press);
// - a shape covers the whole window: what of it lies in the design's frame
//   is laid on the real one; under a window manager it goes on the
//   manager's frame window (title strip included), and back on it whenever
//   the manager frames the window anew or reshapes its frame, or on the
//   window itself when no manager frames it;
// - the client area is painted from one kept QImage through a borrowing
//   picture; the screen shot comes straight from the X server, through
//   shared memory where it offers it (Qt's grab where neither can be), and
//   on a Wayland desktop through the desktop's screenshot portal, since
//   XWayland's screen holds only the X programs' windows;
// - menus are QMenus (access keys kept, opening handlers before a submenu
//   shows), dialogs QFileDialog and QMessageBox centred on the primary
//   screen, the clipboard a QImage (BMP and PNG targets), saving QSaveFile
//   (a file its owner may not write is refused, as a read-only file is on
//   Windows), the notification icon QSystemTrayIcon (taken at start-up even
//   with no notification area: it docks in one that starts later).
//
// Where it departs from the contract, and why (the desktop lacks what
// Windows always has):
// - with no notification area, a window hidden until restored stays an
//   ordinary minimised window (taskbar, window list, Alt+Tab) that the user
//   brings back, since no icon could (with no window manager either, it is
//   simply hidden);
// - a window manager may place, size or stack a window its own way; what it
//   does of its own accord is reported as the user's change would be, each
//   step of a drag by the title bar included (heard from the manager's frame
//   itself, as openbox tells the window of none until the button is let go);
// - the clipboard is never busy (X11 has no lock on it): a copy is not
//   retried, and it is offered until another program takes the clipboard.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

#include "platform/qt/active_window.h"
#include "platform/qt/capture_gate.h"
#include "platform/qt/kwin_screenshot.h"
#include "platform/qt/portal_screen_cast.h"
#include "platform/qt/portal_shot.h"
#include "platform/qt/screen_shot.h"
#include "platform/window_system.h"

class QSystemTrayIcon;
class QTimer;

namespace vz {

class QtWindow;

class QtDesktop : public WindowSystem {
 public:
  QtDesktop();
  ~QtDesktop() override;

  void SetApplicationTitle(const std::string& title) override;
  void ShowApplicationWindow(bool show) override { applicationShown_ = show; }
  std::unique_ptr<NativeWindow> CreateFormWindow(const FormSpec& settings, WindowEvents& events) override;
  void ProcessMessages() override;
  void RunMessageLoop() override;
  void QuitMessageLoop() override;
  void ShowErrorBox(const std::string& text, const std::string& caption) override;
  Size ScreenSize() const override;
  Picture NewScreenShot(Size size) override;
  Capture CaptureScreen(Picture& into) override;
  std::shared_ptr<void> HoldDeliveries() override;
  Point CursorPos() const override;
  void SetCursorPos(Point p) override;
  void Sleep(int milliseconds) override;
  int DoubleClickTime() const override;
  MenuItem* ShowPopupMenu(NativeWindow& owner, MenuItem& root, Point at, MenuEvents& events) override;
  int StartTimer(int intervalMs, std::function<void()> tick) override;
  void StopTimer(int timer) override;
  bool ApplicationActive() const override;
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

  // The program's icons, read from the resources built into it.
  const QIcon& Icon(IconArt art) const;
  // Runs a part of the program that the desktop delivers (a window's event,
  // an icon's click), after the capture in progress if one waits.
  void Deliver(std::function<void()> part) { gate_.Deliver(std::move(part)); }
  bool CaptureWaiting() const { return gate_.Waiting(); }

 private:
  Capture CaptureThroughPortal(Picture& into, const QRect& primary);

  bool applicationShown_ = false;
  bool quitAsked_ = false;  // until the message loop has ended for it
  std::string title_;
  std::map<int, std::unique_ptr<QTimer>> timers_;
  int nextTimer_ = 1;
  std::map<int, std::unique_ptr<QSystemTrayIcon>> icons_;
  std::function<void(int, TrayMouse)> notifyCallback_;
  mutable QIcon programIcon_, lensIcon_;
  mutable qt::ActiveWindowQuery activeWindow_;
  qt::X11ScreenReader screenReader_;  // keeps its shared segment between shots
  // On a Wayland desktop every shot comes through its screenshot portal.
  std::unique_ptr<qt::PortalScreenshot> portal_;
  // On GNOME, whose screenshot portal flashes the screen and plays a sound
  // at every shot, shots come from a screen cast while it lasts.
  std::unique_ptr<qt::PortalScreenCast> cast_;
  // On KDE Plasma: KWin's own shots, where it serves this program.
  std::unique_ptr<qt::KWinScreenshot> kwin_;
  qt::CaptureGate gate_;      // nothing of the program runs while a shot is awaited
  // The lens window: a portal's question belongs to it, and its paint due is
  // made after events handled without waiting.
  QPointer<QtWindow> lastWindow_;
};

}  // namespace vz
